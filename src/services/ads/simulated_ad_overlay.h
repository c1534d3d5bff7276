#pragma once
// The simulated ad network drawn in the window: while an ad is on screen, a
// full-screen layout (assets/layouts/ad_overlay.json) dims the game and shows
// "Advertisement", the kind of ad, a rewarded video's countdown and, once the
// network offers it, a close button that closes the ad.
//
// The overlay lives on the scene object "AdOverlay" of the persistent scene. That
// scene has no camera, so it is drawn after every screen, popup and camera, and
// its controls are hit first: the dim stops every touch meant for what lies
// beneath. The back and menu keys are kept from the screens too; the back key
// closes the ad when its close button shows, as a phone's back button does.
//
// The game under an ad stands still, as a phone game does while an ad covers it:
// game time is held (time scale 0) from the moment the ad shows until it closes,
// then the previous time scale comes back. Real time runs on, so the network's
// countdown and the game's real-time pacing go on. No application pause is sent:
// the ad manager and the screens follow the ad through its own events.
//
// The layout's root is the overlay's object itself, so its widgets are ordinary
// layout widgets at "AdOverlay/Close", "AdOverlay/Panel/Badge/Title",
// "AdOverlay/Panel/Kind", "AdOverlay/Panel/Countdown", "AdOverlay/Panel/Message".
#include <cstdint>
#include <memory>

#include "platform/component.h"
#include "platform/engine.h"

namespace tilefall {

namespace platform {
class GameObject;
class Layout;
class UIButton;
class UILabel;
class UILocalize;
class UISprite;
class Widget;
}  // namespace platform

class SimulatedAdNetwork;
struct SimulatedAdState;

class SimulatedAdOverlay : public platform::Component {
 public:
  static constexpr const char* kObjectName = "AdOverlay";
  static constexpr const char* kLayoutName = "ad_overlay";
  // Widget depth of the overlay: over any widget of its own scene.
  static constexpr int32_t kDepth = 30000;

  ~SimulatedAdOverlay() override;

  // Builds the overlay, hidden, as the persistent root object "AdOverlay"; null
  // (the error logged) when the layout cannot be loaded.
  static SimulatedAdOverlay* Create();
  // Shows the ads of `network` from now on.
  void Follow(SimulatedAdNetwork& network);

  // The close button's handler: closes the ad when the network offers it.
  void CloseAd();
  // Brings the widgets in line with the network's state. Runs every frame after
  // the network moved on, and at once after a close.
  void Sync();

  bool visible() const { return shown_; }
  platform::Layout* layout() const { return layout_; }

 protected:
  void OnDestroy() override;

 private:
  bool Bind(platform::Layout& layout);
  void Open(const SimulatedAdState& state);
  void Hide();
  void Refresh(const SimulatedAdState& state);
  void FitScreen();
  void TakeKeys();
  void HoldGameTime(bool hold);
  void RemoveHooks();

  std::weak_ptr<SimulatedAdNetwork> network_;
  platform::Layout* layout_ = nullptr;
  platform::Widget* screen_ = nullptr;  // the layout root's widget, as large as the screen
  platform::UIButton* close_ = nullptr;
  platform::UILocalize* kind_ = nullptr;
  platform::UILabel* countdown_ = nullptr;
  platform::UISprite* icon_ = nullptr;
  platform::GameObject* message_ = nullptr;
  platform::UILocalize* messageKey_ = nullptr;

  platform::Engine::HookId syncHook_ = 0;
  platform::Engine::HookId keysHook_ = 0;
  bool shown_ = false;
  int shownSeconds_ = -1;  // the whole seconds the countdown label shows
  bool holdingTime_ = false;
  float heldTimeScale_ = 1;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
};

// Puts the overlay on the persistent scene object "AdOverlay" and has it show the
// ads of `network`. Installing again keeps the one overlay and makes it follow the
// given network. Null (the error logged) when the layout cannot be loaded.
SimulatedAdOverlay* InstallSimulatedAdOverlay(SimulatedAdNetwork& network);
// The same for the network the ad adapter (AdsVorlisk) uses, when that is the
// simulated one; null when it uses another network.
SimulatedAdOverlay* InstallSimulatedAdOverlay();

}  // namespace tilefall
