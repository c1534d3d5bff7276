/*
 * Plays one named clip at a time by calling its pose function with a time from 0 to 1. Play poses
 * the start at once, and Update advances by the engine time passed since the last reading. A clip
 * that does not loop ends on pose 1 and is then announced to the finish callbacks.
 */
#include "platform/ui/ui_animator.h"

#include <cmath>

#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui/widget.h"

namespace tilefall::platform {

void UIAnimator::AddClip(const std::string& name, float duration, Apply apply, bool loop) {
  Clip clip{name, std::isnan(duration) || duration < 0 ? 0.0f : duration, std::move(apply), loop};
  const size_t at = FindClip(name);
  if (at < clips_.size()) {
    // Replacing in place keeps the indices, so current_ still points at the same name.
    clips_[at] = std::move(clip);
  } else {
    clips_.push_back(std::move(clip));
  }
}

bool UIAnimator::HasClip(const std::string& name) const { return FindClip(name) < clips_.size(); }

void UIAnimator::MapTrigger(const std::string& trigger, const std::string& clip) {
  for (auto& [name, target] : triggers_) {
    if (name == trigger) {
      target = clip;
      return;
    }
  }
  triggers_.emplace_back(trigger, clip);
}

size_t UIAnimator::FindClip(const std::string& name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i].name == name) return i;
  // Larger than any clip count, so it fails the callers' range checks.
  return SIZE_MAX;
}

bool UIAnimator::Play(const std::string& clip) {
  const size_t at = FindClip(clip);
  if (at >= clips_.size()) {
    Debug::LogError("Animator on '" + gameObject().name() + "' has no clip '" + clip + "'");
    return false;
  }
  current_ = at;
  playSerial_ += 1;
  elapsed_ = 0;
  lastTime_ = Engine::Instance().Time().time;
  playing_ = true;
  Pose(at, 0);
  return true;
}

bool UIAnimator::SetTrigger(const std::string& trigger) {
  for (const auto& [name, clip] : triggers_)
    if (name == trigger) return Play(clip);
  // An unmapped trigger is taken as a clip name.
  return Play(trigger);
}

void UIAnimator::Pose(size_t clip, float t) {
  normalizedTime_ = t;
  if (clips_[clip].apply) clips_[clip].apply(t);
}

// Without this, the first update after enabling would count the time spent disabled.
void UIAnimator::OnEnable() { lastTime_ = Engine::Instance().Time().time; }

void UIAnimator::Update() {
  const double now = Engine::Instance().Time().time;
  const double delta = now - lastTime_;
  lastTime_ = now;
  if (!playing_ || current_ >= clips_.size()) return;
  const size_t playing = current_;
  const Clip& clip = clips_[playing];
  elapsed_ += delta;
  if (clip.loop && clip.duration > 0) {
    // With duration 2, an elapsed 4.5 wraps to 0.5 and poses 0.25.
    elapsed_ = std::fmod(elapsed_, clip.duration);
    Pose(playing, static_cast<float>(elapsed_ / clip.duration));
    return;
  }
  if (clip.duration > 0 && elapsed_ < clip.duration) {
    Pose(playing, static_cast<float>(elapsed_ / clip.duration));
    return;
  }
  // The serial also reveals a restart of the same clip, which comparing current_ would miss.
  const uint64_t serial = playSerial_;
  Pose(playing, 1.0f);
  if (playSerial_ != serial) return;  // the last pose started a clip: that one plays on
  playing_ = false;
  // Copied because a callback may add clips and move the stored names.
  const std::string name = clips_[playing].name;
  InvokeAll<const std::string&>(onClipFinished, name);
}

}  // namespace tilefall::platform
