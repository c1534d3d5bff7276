#pragma once
// The moment diamonds are won: a few diamonds burst out of the widget that won
// them and fly one after another, on a curve, to the top bar's diamond counter,
// which counts up as each one lands (and its icon pops). The payment is the
// caller's, made before the flight starts: the flight only holds the counter on
// the balance before and walks it to the balance the profile holds when the last
// diamond lands, so the moment never pays anything.
//
// The diamonds are made once, with the menu layer, and reused; they sit on a
// layer of their own seen by a camera above every popup, so a flight goes on
// after the popup it started from has closed. A flight started while the menu
// layer is hidden waits until it shows; one under way when the layer hides ends
// at once on the right number. Idle, it takes no frame time.
#include <array>
#include <cstdint>

#include "platform/component.h"
#include "platform/math.h"

namespace tilefall {

class CountUpLabel;

namespace platform {
class Camera;
class GameObject;
class UISprite;
}  // namespace platform

class DiamondFlight : public platform::Component {
 public:
  static constexpr int kDiamonds = 8;
  static constexpr int kLayer = 24;           // above the popups' layers
  static constexpr float kCameraDepth = 60;   // above every popup's camera
  static constexpr float kBurstSeconds = 0.3f;  // out of the source, spreading
  static constexpr float kStaggerSeconds = 0.06f;  // between two diamonds leaving
  static constexpr float kFlySeconds = 0.5f;    // from the burst to the counter
  static constexpr float kDiamondSize = 84;

  // Makes the flight under `parent` (the menu layer's root): the diamonds and the
  // camera. `counter` is the counter counted on, `target` the object they fly to.
  static DiamondFlight* Create(platform::GameObject& parent, CountUpLabel* counter, platform::GameObject* target);
  // The menu layer's flight; none when the layer is not loaded.
  static DiamondFlight* Current();
  // Starts a flight of the menu layer (see Launch); false when there is none.
  static bool FlyFrom(const platform::GameObject* source, int32_t amount, float delay = 0);

  // Starts a flight of the `amount` diamonds just paid from where `source` is
  // now, the diamonds leaving after `delay` seconds; the counter shows the balance
  // before the payment until they land. False (nothing changes) without a source
  // or with nothing won. A new flight replaces one under way.
  bool Launch(const platform::GameObject* source, int32_t amount, float delay = 0);
  // Ends a flight at once: the diamonds gone, the counter on the profile's balance.
  void Finish();

  // A flight holds the counter (from its launch until its last diamond lands).
  bool flying() const { return flying_; }
  // Seconds from a launch without delay until the diamonds have left their
  // source: a popup that showed the reward may close then.
  static constexpr float DepartureSeconds() { return kBurstSeconds + kStaggerSeconds * 2; }
  // Seconds from a launch until the last diamond of `amount` lands.
  static float DurationSeconds(int32_t amount, float delay = 0);
  int diamondsInFlight() const;
  int landed() const { return landed_; }
  platform::GameObject* diamond(int i) const { return diamonds_[static_cast<size_t>(i)]; }
  platform::Camera* camera() const { return camera_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Place(int i, float t);
  void Land();

  CountUpLabel* counter_ = nullptr;
  platform::GameObject* target_ = nullptr;
  platform::Camera* camera_ = nullptr;
  std::array<platform::GameObject*, kDiamonds> diamonds_{};
  std::array<platform::Vector3, kDiamonds> burstTo_{};  // where each lands after the burst
  platform::Vector3 source_{};
  int count_ = 0;      // diamonds of this flight
  int landed_ = 0;
  int32_t from_ = 0;   // the balance before the payment
  int32_t amount_ = 0;
  float elapsed_ = 0;  // since the diamonds left (negative: the delay still runs)
  float lastLandingAt_ = -1e9f;  // elapsed_ when the latest diamond landed
  bool flying_ = false;
};

}  // namespace tilefall
