/*
 * Takes one share at a time from screen capture through status text to upload. ShareScreenshot
 * sets both flags and starts CaptureScreen, which stores the PNG and hides the icon; ShareProgress
 * then posts it, requesting the publish permission first if needed. isProcessing stays set between
 * these steps until EndProcess or SendCancel clears it.
 */
#include "services/sharing/social_post.h"

#include "platform/debug.h"
#include "platform/set_shown.h"
#include "services/social/facebook_manager.h"

namespace tilefall {

void SocialPost::ShowIcon(bool shown) {
  platform::SetShown(shareIcon, shown);
}

void SocialPost::ShareScreenshot() {
  if (isProcessing) return;
  isTakingScreenshot = true;
  isProcessing = true;
  StartRoutine(CaptureScreen());
}

platform::Routine SocialPost::CaptureScreen() {
  co_await platform::EndOfFrame();  // the whole frame has been drawn
  if (!isTakingScreenshot) co_return;  // cancelled meanwhile
  // An empty seam counts as a failed capture.
  const auto& capture = FacebookManager::GetSeams().captureScreenPng;
  std::optional<std::vector<uint8_t>> png = capture ? capture() : std::nullopt;
  if (!png) {
    Debug::LogError("Share photo: the screen cannot be captured");
    isTakingScreenshot = false;
    EndProcess();
    co_return;
  }
  screenShot = std::move(*png);
  isTakingScreenshot = false;
  ShowIcon(false);
}

void SocialPost::ShareProgress(const std::string& status) {
  FacebookManager& social = FacebookManager::Instance();
  if (social.IsLogin() && social.CheckHavePublishActionPermision())
    ShareScreen(status);
  else
    LoginThenShare(status);
}

void SocialPost::ShareScreen(const std::string& status) {
  // The picture is copied into the call, so a later capture cannot change the one waiting out the
  // delay.
  FacebookManager::Instance().ShareFeedWithScreenShot(status, screenShot, [this](bool) { EndProcess(); }, kPostDelay);
}

void SocialPost::LoginThenShare(const std::string& message) {
  FacebookManager::Instance().RequestPublishAction([this, message](const CallbackFromFacebook&) {
    // Checked again because this callback also runs for cancelled and failed requests.
    FacebookManager& social = FacebookManager::Instance();
    if (social.IsLogin() && social.CheckHavePublishActionPermision())
      ShareScreen(message);
    else
      EndProcess();
  });
}

void SocialPost::EndProcess() {
  ShowIcon(true);
  isProcessing = false;
}

void SocialPost::SendCancel() {
  isTakingScreenshot = false;
  isProcessing = false;
  ShowIcon(true);
}

}  // namespace tilefall
