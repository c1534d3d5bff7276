#pragma once
// What one run needs from outside the gameplay scene, as seams that the real
// services fill in: the song audio (the native audio player) and the screens the
// run opens (continue offer and result, through scene navigation).
namespace tilefall {

class OnManager;

class RunAudio {
 public:
  virtual ~RunAudio() = default;
  virtual void Play(int musicID) = 0;
  virtual void Pause(int musicID) = 0;
  virtual void Seek(int musicID, int milliseconds) = 0;
  virtual void PauseAll() = 0;
  virtual bool IsPlaying(int musicID) const = 0;
};

class RunNavigator {
 public:
  virtual ~RunNavigator() = default;
  // The continue offer, as a popup with the controller as its data.
  virtual void OpenContinuePopup(OnManager& controller) = 0;
  // The result scene with the controller as data, without transition.
  virtual void OpenResult(OnManager& controller) = 0;
};

// Audio that only keeps the player's state: runs without song audio and tests.
class SilentRunAudio : public RunAudio {
 public:
  void Play(int) override {
    playing = true;
    ++plays;
  }
  void Pause(int) override { playing = false; }
  void Seek(int, int milliseconds) override {
    lastSeekMs = milliseconds;
    ++seeks;
  }
  void PauseAll() override {
    playing = false;
    ++pauseAlls;
  }
  bool IsPlaying(int) const override { return playing; }

  bool playing = false;
  int plays = 0;
  int seeks = 0;
  int pauseAlls = 0;
  int lastSeekMs = -1;
};

// Counters shared by the run, the continue offer and the result screen.
class Static {
 public:
  // Continue offers shown in the current run.
  static inline int countPSContinuePopup = 0;
};

}  // namespace tilefall
