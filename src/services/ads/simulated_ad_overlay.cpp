#include "services/ads/simulated_ad_overlay.h"

#include <cmath>
#include <string>

#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/set_shown.h"
#include "platform/ui/handler_table.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_localize.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/widget.h"
#include "platform/ui/widget_binding.h"
#include "services/ads/ads_vorlisk.h"
#include "services/ads/simulated_ad_network.h"

namespace tilefall {
namespace {

using platform::Engine;

constexpr const char* kInterstitialKey = "ad_interstitial";
constexpr const char* kRewardedKey = "ad_rewarded_video";
constexpr const char* kCountdownKey = "ad_reward_countdown";
constexpr const char* kEarnedKey = "ad_reward_earned";
constexpr const char* kNotRespondingKey = "ad_not_responding";
constexpr const char* kBackToGameKey = "ad_back_to_game";

constexpr const char* kInterstitialPicture = "icons/app_icon";
constexpr const char* kEarnedPicture = "icons/icon_star";
constexpr const char* kStalledPicture = "icons/icon_loading";

// Whole seconds left as a countdown shows them: 4.2 s reads "5", 0 reads "0".
int CountdownSeconds(double remaining) { return remaining > 0 ? static_cast<int>(std::ceil(remaining - 1e-6)) : 0; }

void SetKey(platform::UILocalize& localize, const char* key) {
  if (localize.key() != key) localize.SetKey(key);
}

// Every widget of the overlay's layout that it drives.
constexpr platform::WidgetPath kWidgets[] = {
    {"Close"},
    {"Panel/Kind"},
    {"Panel/Countdown"},
    {"Panel/Icon"},
    {"Panel/Message"},
};

}  // namespace

SimulatedAdOverlay::~SimulatedAdOverlay() { RemoveHooks(); }

// --- Building ---

SimulatedAdOverlay* SimulatedAdOverlay::Create() {
  Engine& engine = Engine::Instance();
  // The layout is built under a scaffold as large as the screen and as deep as the
  // overlay, then its root becomes a root object of its own.
  platform::GameObject* scaffold = engine.CreateObject(std::string(kObjectName) + "Scaffold");
  engine.DontDestroyOnLoad(scaffold);
  auto* frame = scaffold->AddComponent<platform::Widget>();
  frame->SetDepth(kDepth);
  frame->SetSize({static_cast<float>(platform::Camera::screenWidth()),
                  static_cast<float>(platform::Camera::screenHeight())});
  auto target = std::make_shared<SimulatedAdOverlay*>(nullptr);
  platform::HandlerTable handlers;
  handlers.OnClick("CloseAd", [target] {
    if (*target) (*target)->CloseAd();
  });
  SimulatedAdOverlay* overlay = nullptr;
  if (platform::Layout* layout = platform::Layout::Load(kLayoutName, *scaffold, handlers)) {
    platform::GameObject& root = layout->gameObject();
    root.SetActive(false);
    root.SetParent(nullptr);
    root.SetName(kObjectName);
    overlay = root.AddComponent<SimulatedAdOverlay>();
    if (overlay->Bind(*layout)) {
      *target = overlay;
    } else {
      engine.Destroy(&root);
      overlay = nullptr;
    }
  }
  engine.Destroy(scaffold);
  return overlay;
}

bool SimulatedAdOverlay::Bind(platform::Layout& layout) {
  const platform::WidgetBinding widgets(layout, kWidgets);
  screen_ = layout.gameObject().GetComponent<platform::Widget>();
  close_ = widgets.Get<platform::UIButton>("Close");
  kind_ = widgets.Get<platform::UILocalize>("Panel/Kind");
  countdown_ = widgets.Get<platform::UILabel>("Panel/Countdown");
  icon_ = widgets.Get<platform::UISprite>("Panel/Icon");
  message_ = widgets.Object("Panel/Message");
  messageKey_ = message_ ? message_->GetComponent<platform::UILocalize>() : nullptr;
  if (!screen_ || !close_ || !kind_ || !countdown_ || !icon_ || !messageKey_) {
    platform::Debug::LogError("Layout \"" + layout.file() + "\" lacks the ad overlay's widgets");
    return false;
  }
  layout_ = &layout;
  screenWidth_ = screenHeight_ = 0;  // fitted to the screen when first shown
  return true;
}

void SimulatedAdOverlay::Follow(SimulatedAdNetwork& network) {
  network_ = network.weak_from_this();
  // The hooks go after the network's own frame hook, so the overlay draws the
  // state the network reached this frame.
  RemoveHooks();
  Engine& engine = Engine::Instance();
  platform::Input::touchCount();  // the touch list refreshes its keys before the hook below reads them
  keysHook_ = engine.AddHook(platform::FrameStage::Input, [this] { TakeKeys(); });
  syncHook_ = engine.AddHook(platform::FrameStage::LateWork, [this] { Sync(); });
  Sync();
}

void SimulatedAdOverlay::RemoveHooks() {
  Engine& engine = Engine::Instance();
  if (keysHook_) engine.RemoveHook(keysHook_);
  if (syncHook_) engine.RemoveHook(syncHook_);
  keysHook_ = syncHook_ = 0;
}

void SimulatedAdOverlay::OnDestroy() {
  RemoveHooks();
  HoldGameTime(false);
}

// --- Following the network ---

void SimulatedAdOverlay::CloseAd() {
  if (auto network = network_.lock()) network->Close();
  Sync();
}

void SimulatedAdOverlay::Sync() {
  if (!layout_) return;
  auto network = network_.lock();
  const SimulatedAdState* state = network ? &network->State() : nullptr;
  if (!state || !state->showing) {
    if (shown_) Hide();
    return;
  }
  if (!shown_) Open(*state);
  FitScreen();
  Refresh(*state);
}

void SimulatedAdOverlay::Open(const SimulatedAdState& state) {
  shown_ = true;
  shownSeconds_ = -1;
  SetKey(*kind_, state.kind == SimulatedAdKind::Rewarded ? kRewardedKey : kInterstitialKey);
  platform::SetShown(&gameObject(), true);
  HoldGameTime(true);
  platform::Debug::Log(std::string("Ads - Simulated ") +
                       (state.kind == SimulatedAdKind::Rewarded ? "rewarded video" : "interstitial") + " on screen" +
                       (state.stalled ? " (not answering)" : ""));
}

void SimulatedAdOverlay::Hide() {
  shown_ = false;
  platform::SetShown(&gameObject(), false);
  HoldGameTime(false);
}

void SimulatedAdOverlay::Refresh(const SimulatedAdState& state) {
  platform::SetShown(close_, state.closeAvailable);
  const bool rewarded = state.kind == SimulatedAdKind::Rewarded;
  const bool counting = rewarded && !state.rewardEarned;
  platform::SetShown(countdown_, counting);
  platform::SetShown(icon_, !counting);
  if (counting) {
    const int seconds = CountdownSeconds(state.countdownRemaining);
    if (seconds != shownSeconds_) {  // a new text only when the number changes
      shownSeconds_ = seconds;
      countdown_->SetText(std::to_string(seconds));
    }
  } else {
    const char* picture = state.stalled ? kStalledPicture : rewarded ? kEarnedPicture : kInterstitialPicture;
    if (icon_->spriteName() != picture) icon_->SetSpriteName(picture);
  }
  const char* message = state.stalled        ? kNotRespondingKey
                        : state.rewardEarned ? kEarnedKey
                        : rewarded           ? kCountdownKey
                                             : kBackToGameKey;
  platform::SetShown(message_, true);
  SetKey(*messageKey_, message);
}

void SimulatedAdOverlay::FitScreen() {
  const int width = platform::Camera::screenWidth(), height = platform::Camera::screenHeight();
  if (width == screenWidth_ && height == screenHeight_) return;
  screenWidth_ = width;
  screenHeight_ = height;
  // The overlay lies in the plain view, whose units are the screen's pixels at the
  // chosen resolution (720 wide for HD graphics). Its layout is made for the
  // design width, so it is laid out that wide, as tall as the screen's shape
  // asks, and scaled down (or up) to the screen.
  const float scale = static_cast<float>(width) / static_cast<float>(platform::Camera::kDesignScreenWidth);
  screen_->SetSize({static_cast<float>(platform::Camera::kDesignScreenWidth), static_cast<float>(height) / scale});
  layout_->gameObject().SetLocalScale({scale, scale, 1});
  layout_->Refit();
}

// The back and menu keys stay with the ad: the back key closes it when it may be
// closed, as a phone's back button does, and neither reaches the screens beneath.
void SimulatedAdOverlay::TakeKeys() {
  if (!shown_) return;
  if (platform::Input::backKeyPressedThisFrame()) CloseAd();
  platform::Input::ConsumeKeys();
}

void SimulatedAdOverlay::HoldGameTime(bool hold) {
  if (hold == holdingTime_) return;
  Engine& engine = Engine::Instance();
  holdingTime_ = hold;
  if (hold) {
    heldTimeScale_ = engine.Time().timeScale;
    engine.SetTimeScale(0);
  } else if (engine.Time().timeScale == 0) {  // unless someone else set a scale meanwhile
    engine.SetTimeScale(heldTimeScale_);
  }
}

// --- Installing ---

SimulatedAdOverlay* InstallSimulatedAdOverlay(SimulatedAdNetwork& network) {
  SimulatedAdOverlay* overlay = nullptr;
  for (const auto& root : Engine::Instance().PersistentScene()->roots()) {
    if (root->IsDestroyed() || root->name() != SimulatedAdOverlay::kObjectName) continue;
    if ((overlay = root->GetComponent<SimulatedAdOverlay>())) break;
  }
  if (!overlay) overlay = SimulatedAdOverlay::Create();
  if (overlay) overlay->Follow(network);
  return overlay;
}

SimulatedAdOverlay* InstallSimulatedAdOverlay() {
  auto* network = dynamic_cast<SimulatedAdNetwork*>(&AdsVorlisk::Instance().Network());
  if (!network) return nullptr;
  return InstallSimulatedAdOverlay(*network);
}

}  // namespace tilefall
