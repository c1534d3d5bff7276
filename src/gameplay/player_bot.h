#pragma once
// A player that hits every tile, for demos, end-to-end tests and headless runs.
// Each frame it taps the start tile once it can be tapped, taps every tile whose
// bottom has reached the touch line, lifts a short tile's finger at once
// and holds a long tile until it is complete. It plays through injected touches,
// the same path a person's touches take.
#include <vector>

#include "platform/component.h"
#include "platform/engine.h"

namespace tilefall {

class OnManager;
class OnSNote;

class PlayerBot : public platform::Component {
 public:
  PlayerBot() { fingers_.reserve(10); }
  explicit PlayerBot(OnManager* manager) : PlayerBot() { this->manager = manager; }

  // The run to play; none: whichever run is on (OnManager::Instance()).
  OnManager* manager = nullptr;
  int taps() const { return taps_; }

 protected:
  // It plays once a frame after every component has updated, so that it sees
  // the field as the frame leaves it, whatever order the objects were made in.
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Play();
  struct Finger {
    int id;
    OnSNote* tile;
    int age;  // frames since the tap was injected
  };
  void Tap(OnManager& m, int finger, float worldX, float worldY);
  void Lift(int finger);
  int FreeFinger();

  std::vector<Finger> fingers_;
  int lastFinger_ = 0;
  OnManager* playing_ = nullptr;  // the run the state below belongs to
  bool startTapped_ = false;
  int sinceStartTap_ = 0;
  int taps_ = 0;
  platform::Engine::HookId hook_{};
  bool hooked_ = false;
};

}  // namespace tilefall
