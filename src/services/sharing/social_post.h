#pragma once
// Posts a picture of the current screen, with a status text, to the player's
// social photos. A share click captures the screen and hides the share icon; the
// post starts when the status is given (ShareProgress), asking for the publish
// permission first when needed; the icon comes back when the post is done or
// abandoned. Its operations are bound to controls and animation events.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace tilefall {

class SocialPost : public platform::Component {
 public:
  static constexpr float kPostDelay = 1.0f;  // seconds between the request and the upload

  platform::GameObject* shareIcon = nullptr;

  void OnShareScreanShotToFacebookClick() { ShareScreenshot(); }
  void ShareScreenshot();
  void ShareProgress(const std::string& status);
  void ShareScreen(const std::string& status);
  void LoginThenShare(const std::string& message);
  void EndProcess();
  void SendCancel();

  bool IsTakingScreenshot() const { return isTakingScreenshot; }
  bool IsProcessing() const { return isProcessing; }
  const std::vector<uint8_t>& ScreenShot() const { return screenShot; }

 protected:
  void OnEnable() override { ShowIcon(true); }

 private:
  platform::Routine CaptureScreen();
  void ShowIcon(bool shown);

  bool isTakingScreenshot = false;
  bool isProcessing = false;
  std::vector<uint8_t> screenShot;
};

}  // namespace tilefall
