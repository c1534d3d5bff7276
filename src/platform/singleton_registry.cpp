/*
 * Runs the registered resets in the order they were added.
 */
#include "platform/singleton_registry.h"

#include <vector>

namespace tilefall::platform {
namespace {
// Built on first use, so Add works even during static initialisation.
std::vector<std::function<void()>>& Resetters() {
  static std::vector<std::function<void()>> resetters;
  return resetters;
}
}  // namespace

void SingletonRegistry::Add(std::function<void()> reset) { Resetters().push_back(std::move(reset)); }

void SingletonRegistry::ResetAll() {
  for (auto& reset : Resetters()) reset();
}

}  // namespace tilefall::platform
