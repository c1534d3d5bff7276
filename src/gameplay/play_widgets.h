#pragma once
// Stand-ins for the UI toolkit's widgets until they land: what the gameplay scene
// shows, plays and positions. Looks are not modelled; the state is, so that a
// test can read what the player would see.
#include <string>

#include "platform/component.h"

namespace tilefall {

// A text label.
class PlayLabel : public platform::Component {
 public:
  const std::string& text() const { return text_; }
  void SetText(const std::string& text) { text_ = text; }
  // A one-shot animation of the label (the score label's pop).
  void PlayAnimation() { ++animationPlays_; }
  int animationPlays() const { return animationPlays_; }

 private:
  std::string text_;
  int animationPlays_ = 0;
};

// A particle emitter or a one-shot visual effect.
class PlayEffect : public platform::Component {
 public:
  void Play() {
    playing_ = true;
    ++plays_;
  }
  void Stop() { playing_ = false; }
  bool isPlaying() const { return playing_; }
  int plays() const { return plays_; }
  int maxParticles() const { return maxParticles_; }
  void SetMaxParticles(int count) { maxParticles_ = count; }

 private:
  bool playing_ = false;
  int plays_ = 0;
  int maxParticles_ = 0;
};

// An alpha tween between transparent and opaque.
class PlayAlphaTween : public platform::Component {
 public:
  enum class Direction { None, Forward, Reverse };
  void PlayForward() { direction_ = Direction::Forward; }
  void PlayReverse() { direction_ = Direction::Reverse; }
  Direction direction() const { return direction_; }

 private:
  Direction direction_ = Direction::None;
};

// A progress bar from 0 to 1.
class PlayProgressBar : public platform::Component {
 public:
  float value() const { return value_; }
  void SetValue(float value) { value_ = value; }

 private:
  float value_ = 0;
};

}  // namespace tilefall
