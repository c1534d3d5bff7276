#pragma once
// The song audio of one run, as the play loop sees it: play, pause, seek and ask
// whether it plays. The native audio player fills it in; SilentRunAudio stands in
// for runs without song audio and for tests.
namespace tilefall {

class RunAudio {
 public:
  virtual ~RunAudio() = default;
  virtual void Play(int musicID) = 0;
  virtual void Pause(int musicID) = 0;
  virtual void Seek(int musicID, int milliseconds) = 0;
  virtual void PauseAll() = 0;
  virtual bool IsPlaying(int musicID) const = 0;
  // Where the song is, in milliseconds from its start; negative when unknown.
  virtual double PositionMs(int musicID) const = 0;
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
  double PositionMs(int) const override { return -1; }

  bool playing = false;
  int plays = 0;
  int seeks = 0;
  int pauseAlls = 0;
  int lastSeekMs = -1;
};

}  // namespace tilefall
