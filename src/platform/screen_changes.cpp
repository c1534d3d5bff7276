/*
 * Keeps one process-wide counter, which starts at zero and only rises.
 */
#include "platform/screen_changes.h"

namespace tilefall::platform::screen_changes {
namespace {
uint64_t count = 0;
}  // namespace

void Note() { ++count; }
uint64_t Count() { return count; }

}  // namespace tilefall::platform::screen_changes
