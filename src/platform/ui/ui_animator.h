#pragma once
// Simple named animations. A clip has a duration and an optional function that
// poses the object at a normalised time (0..1); triggers name the clip they
// start. One clip plays at a time, on game time.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/component.h"

namespace tilefall::platform {

class UIAnimator : public Component {
 public:
  using Apply = std::function<void(float normalizedTime)>;

  // Called with the clip's name when a clip that does not loop reaches its end.
  std::vector<std::function<void(const std::string&)>> onClipFinished;

  // Adds or replaces a clip.
  void AddClip(const std::string& name, float duration, Apply apply = {}, bool loop = false);
  bool HasClip(const std::string& name) const;
  // Makes `trigger` start `clip`. A trigger without a mapping starts the clip of the same name.
  void MapTrigger(const std::string& trigger, const std::string& clip);

  // Starts a clip from its beginning (posed at 0 at once); false when there is no such clip.
  bool Play(const std::string& clip);
  bool SetTrigger(const std::string& trigger);
  // Stops where it stands; the pose stays.
  void Stop() { playing_ = false; }

  const std::string& currentClip() const { return current_ < clips_.size() ? clips_[current_].name : empty_; }
  float normalizedTime() const { return normalizedTime_; }
  bool IsPlaying() const { return playing_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  struct Clip {
    std::string name;
    float duration = 0;
    Apply apply;
    bool loop = false;
  };
  size_t FindClip(const std::string& name) const;
  void Pose(size_t clip, float t);

  std::vector<Clip> clips_;
  std::vector<std::pair<std::string, std::string>> triggers_;
  size_t current_ = SIZE_MAX;
  double elapsed_ = 0;
  double lastTime_ = 0;
  uint64_t playSerial_ = 0;  // counts Play calls
  float normalizedTime_ = 0;
  bool playing_ = false;
  static inline const std::string empty_;
};

}  // namespace tilefall::platform
