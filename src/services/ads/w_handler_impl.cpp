/*
 * Turns the ad SDK's events into log lines and, where a callback is set, into calls of it.
 */
#include "services/ads/w_handler_impl.h"

#include "platform/debug.h"

namespace tilefall {
namespace {
// Calls a copy, so a callback that reassigns its own slot does not destroy the function still
// running.
void Forward(const std::function<void()>& callback) {
  if (auto call = callback) call();
}
}  // namespace

void WHandlerImpl::OnAdNotAvailable() {
  Debug::Log("Ads - QuellinOnAdNotAvailable");
  Forward(onAdNotFound);
}

void WHandlerImpl::OnAdAvailable() { Debug::Log("Ads - QuellinOnAdAvailable"); }

void WHandlerImpl::OnAdLoaded() {
  Debug::Log("Ads - (Quellin) an ad in loaded, ready to be shown");
  Forward(onAdFound);
}

void WHandlerImpl::OnAdClosed() {
  Debug::Log("Ads - QuellinonAdClosed");
  Forward(onAdClosed);
}

void WHandlerImpl::OnAdError(int code) {
  Debug::Log("Ads - QuellinonAdError");
  // Copied here directly, as Forward takes only callbacks without arguments.
  if (auto call = onAdError) call(code);
}

void WHandlerImpl::OnAdDisplayed() {
  Debug::Log("Ads - QuellinonAdDisplayed");
  Forward(onAdDisplayed);
}

}  // namespace tilefall
