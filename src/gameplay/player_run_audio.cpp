/*
 * Passes each call straight to the audio player given at construction and returns its answer
 * unchanged. It holds only a reference and no playback state, so the player must outlive it.
 */
#include "gameplay/player_run_audio.h"

#include "platform/audio/audio_player.h"

namespace tilefall {

platform::AudioLoad PlayerRunAudio::Load(const std::string& fileName, bool inWritableDirectory) {
  return player_.Load(fileName, inWritableDirectory);
}
void PlayerRunAudio::Release(int musicID) { player_.Release(musicID); }
void PlayerRunAudio::Play(int musicID) { player_.Play(musicID); }
void PlayerRunAudio::Pause(int musicID) { player_.Pause(musicID); }
void PlayerRunAudio::Seek(int musicID, int milliseconds) { player_.Seek(musicID, milliseconds); }
void PlayerRunAudio::PauseAll() { player_.PauseAll(); }
bool PlayerRunAudio::IsPlaying(int musicID) const { return player_.IsPlaying(musicID); }
double PlayerRunAudio::PositionMs(int musicID) const { return player_.PositionMs(musicID); }
// An empty answer passes through as it is, and the run's song time then stays on the engine's
// clock.
std::optional<double> PlayerRunAudio::HeardPositionMs(int musicID) const { return player_.HeardPositionMs(musicID); }
double PlayerRunAudio::StartDelayMs() const { return player_.StartDelayMs(); }

}  // namespace tilefall
