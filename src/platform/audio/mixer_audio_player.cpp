#include "platform/audio/mixer_audio_player.h"

#include <SDL_mixer.h>

#include "platform/audio/song_audio_check.h"
#include "platform/debug.h"

namespace tilefall::platform {

std::unique_ptr<MixerAudioPlayer> MixerAudioPlayer::Open(const MixerSettings& settings) {
  if (!MixerDevice::Acquire(settings)) return nullptr;
  // The object exists only after a successful Acquire, so the Release in the destructor always has
  // its match. The constructor is private, which rules out make_unique.
  return std::unique_ptr<MixerAudioPlayer>(new MixerAudioPlayer());
}

MixerAudioPlayer::~MixerAudioPlayer() {
  for (auto& [handle, song] : songs_) {
    MixerDevice::Freeing(song.music);
    Mix_FreeMusic(song.music);
  }
  MixerDevice::Release();
}

MixerAudioPlayer::Song* MixerAudioPlayer::Find(AudioHandle handle) {
  auto it = songs_.find(handle);
  return it == songs_.end() ? nullptr : &it->second;
}
const MixerAudioPlayer::Song* MixerAudioPlayer::Find(AudioHandle handle) const {
  auto it = songs_.find(handle);
  return it == songs_.end() ? nullptr : &it->second;
}

bool MixerAudioPlayer::Holds(AudioHandle handle) const {
  if (handle == kNoAudio || handle != current_) return false;
  const Song* song = Find(handle);
  return song && MixerDevice::MusicOnStream() == song->music && Mix_PlayingMusic();
}

bool MixerAudioPlayer::StreamIsOurs() const {
  const Song* song = Find(current_);
  return song && MixerDevice::MusicOnStream() == song->music;
}

double MixerAudioPlayer::MixerPositionMs(const Song& song) {
  const double seconds = Mix_GetMusicPosition(song.music);
  return seconds < 0 ? 0 : seconds * 1000;
}

AudioLoad MixerAudioPlayer::Load(const std::string& fileName, bool inWritableDirectory) {
  const AudioFile file = FindAudioFile(fileName, inWritableDirectory);
  if (!file.error.empty()) return {kNoAudio, file.error};
  // The rule every player and the downloader share, then the mixer's own decoder.
  if (const std::string problem = SongAudioFileProblem(file.path); !problem.empty())
    return {kNoAudio, "Cannot decode the audio file " + file.path.string() + ": " + problem};
  Mix_Music* music = Mix_LoadMUS(file.path.c_str());
  if (!music) return {kNoAudio, "Cannot decode the audio file " + file.path.string() + ": " + Mix_GetError()};
  const AudioHandle handle = nextHandle_++;
  songs_[handle].music = music;
  return {handle, {}};
}

void MixerAudioPlayer::Play(AudioHandle handle) {
  Song* song = Find(handle);
  if (!song) {
    Debug::LogError("Audio play ignored: no song loaded as " + std::to_string(handle));
    return;
  }
  // The stream's volume is shared with the menu music, which plays quieter.
  if (Holds(handle)) {
    if (Mix_PausedMusic()) {
      MixerDevice::MusicStarting(song->resumeFromMs.value_or(-1));
      song->resumeFromMs.reset();
      Mix_VolumeMusic(MIX_MAX_VOLUME);
      Mix_ResumeMusic();
    }
    return;
  }
  // A song the menu music took the stream from goes on where it was.
  if (!song->startMs && handle == current_ && !StreamIsOurs()) song->startMs = MixerPositionMs(*song);
  // Starting at a position is one step for the mixer: the first buffer it mixes
  // already begins there.
  MixerDevice::MusicStarting(song->startMs.value_or(0));
  Mix_VolumeMusic(MIX_MAX_VOLUME);
  if (!MixerDevice::PlayOnMusicStream(song->music, 0, song->startMs.value_or(0) / 1000)) {
    MixerDevice::MusicChanged();
    Debug::LogError(std::string("Cannot play the song: ") + Mix_GetError());
    return;
  }
  current_ = handle;
  song->seekPending = false;
  song->startMs.reset();
}

void MixerAudioPlayer::Pause(AudioHandle handle) {
  if (!Holds(handle) || Mix_PausedMusic()) return;
  Mix_PauseMusic();
  MixerDevice::MusicChanged();
}

void MixerAudioPlayer::PauseAll() {
  if (!StreamIsOurs() || !Mix_PlayingMusic() || Mix_PausedMusic()) return;
  Mix_PauseMusic();
  MixerDevice::MusicChanged();
}

bool MixerAudioPlayer::IsPlaying(AudioHandle handle) const { return Holds(handle) && !Mix_PausedMusic(); }

void MixerAudioPlayer::Seek(AudioHandle handle, double milliseconds) {
  Song* song = Find(handle);
  if (!song) {
    Debug::LogError("Audio seek ignored: no song loaded as " + std::to_string(handle));
    return;
  }
  if (milliseconds < 0) milliseconds = 0;
  if (!Holds(handle)) {
    song->startMs = milliseconds;
    return;
  }
  song->positionBeforeSeekMs = MixerPositionMs(*song);
  if (Mix_SetMusicPosition(milliseconds / 1000) != 0) {
    Debug::LogError(std::string("Cannot seek the song: ") + Mix_GetError());
    return;
  }
  // Paused: the device's count resumes from here. Playing: the next buffer
  // begins here (told after the mixer, so a buffer mixed in between is off by
  // itself until the next seek; the runs seek only while paused).
  if (Mix_PausedMusic()) song->resumeFromMs = milliseconds;
  else MixerDevice::MusicStarting(milliseconds);
  song->seekPending = true;
  song->seekMs = milliseconds;
}

void MixerAudioPlayer::Release(AudioHandle handle) {
  Song* song = Find(handle);
  if (!song) return;
  if (handle == current_) {
    if (StreamIsOurs()) {
      Mix_HaltMusic();
      MixerDevice::MusicChanged();
    }
    current_ = kNoAudio;
  }
  MixerDevice::Freeing(song->music);
  Mix_FreeMusic(song->music);
  songs_.erase(handle);
}

double MixerAudioPlayer::PositionMs(AudioHandle handle) const {
  const Song* song = Find(handle);
  if (!song) return -1;
  if (!Holds(handle)) {
    if (song->startMs) return *song->startMs;
    return handle == current_ ? MixerPositionMs(*song) : 0;  // run out: its end; never played: its start
  }
  const double mixer = MixerPositionMs(*song);
  if (!song->seekPending) return mixer;
  // The exact comparison is meant, as an unmoved stream repeats the same value. After a seek from
  // 5000 to 9000 the answer is 9000 for as long as the mixer still says 5000.
  if (mixer == song->positionBeforeSeekMs) return song->seekMs;
  song->seekPending = false;  // the stream has moved: the mixer knows again
  return mixer;
}

std::optional<double> MixerAudioPlayer::HeardPositionMs(AudioHandle handle) const {
  if (!Holds(handle) || Mix_PausedMusic()) return std::nullopt;
  return MixerDevice::HeardMusicMs();
}

double MixerAudioPlayer::StartDelayMs() const { return MixerDevice::NextBufferInMs(); }

double MixerAudioPlayer::DurationMs(AudioHandle handle) const {
  const Song* song = Find(handle);
  if (!song) return -1;
  const double seconds = Mix_MusicDuration(song->music);
  // Keeps an unknown length at -1 instead of scaling it to -1000.
  return seconds < 0 ? -1 : seconds * 1000;
}

}  // namespace tilefall::platform
