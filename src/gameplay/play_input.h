#pragma once
// Stand-in for the engine's touch input until the platform's one lands: the
// touches of the current frame (finger id, screen position in pixels, phase).
// Injected touches (tests, the player bot) are delivered at the input stage of
// the next frame, the way real touches arrive.
#include <vector>

#include "platform/engine.h"
#include "platform/math.h"
#include "platform/singleton.h"

namespace tilefall {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  platform::Vector2 position{};
  TouchPhase phase = TouchPhase::Began;
};

class PlayInput : public platform::Singleton<PlayInput> {
 public:
  PlayInput();
  ~PlayInput();

  int touchCount() const { return static_cast<int>(current_.size()); }
  const Touch& GetTouch(int index) const { return current_[static_cast<size_t>(index)]; }
  const std::vector<Touch>& touches() const { return current_; }

  void Inject(const Touch& touch) { pending_.push_back(touch); }

 private:
  void Deliver();
  std::vector<Touch> current_;
  std::vector<Touch> pending_;
  platform::Engine::HookId hook_ = 0;
};

}  // namespace tilefall
