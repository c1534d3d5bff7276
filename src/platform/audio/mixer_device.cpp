#include "platform/audio/mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>

#include "platform/debug.h"

namespace tilefall::platform {
namespace {

struct DeviceState {
  int users = 0;
  int frequency = 0;
  bool warned = false;
};

// Process-wide like the device itself: a world reset does not close the output.
DeviceState& State() {
  static DeviceState state;
  return state;
}

// What the post-mix hook saw at the last buffer, written by the audio thread and
// read by the game's. A sequence number guards the set: odd while it is written,
// and a reader that saw it change reads again.
struct DeviceClock {
  std::atomic<uint32_t> sequence{0};
  std::atomic<uint64_t> mixedAt{0};       // performance counter after the buffer was mixed
  std::atomic<double> bufferMs{0};        // the buffer's length
  std::atomic<double> musicStartMs{-1};   // the song at the buffer's start; negative: no song in it
  std::atomic<uint32_t> changesSeen{0};   // `changes` when the buffer was mixed
  std::atomic<uint32_t> changes{0};       // bumped by the game's thread at each start, seek or pause
  std::atomic<double> requestedMs{-1};    // where the song starts next; negative: where it stopped
  std::atomic<int> bytesPerFrame{4};
  std::atomic<int> frequency{0};
  // The audio thread's own count: the song's position is where it was started
  // plus the frames mixed since (the mixer's own report moves in the decoder's
  // chunks, several buffers long).
  bool wasPlaying = false;
  uint32_t anchoredChanges = 0;
  double anchorMs = 0;
  uint64_t framesSinceAnchor = 0;
  double endOfLastBufferMs = 0;
};

DeviceClock& Clock() {
  static DeviceClock clock;
  return clock;
}

struct ClockReading {
  uint64_t mixedAt = 0;
  double bufferMs = 0;
  double musicStartMs = -1;
  uint32_t changesSeen = 0;
};

ClockReading ReadClock() {
  DeviceClock& clock = Clock();
  ClockReading reading;
  for (;;) {
    const uint32_t before = clock.sequence.load(std::memory_order_acquire);
    if (before % 2 == 0) {
      reading.mixedAt = clock.mixedAt.load(std::memory_order_relaxed);
      reading.bufferMs = clock.bufferMs.load(std::memory_order_relaxed);
      reading.musicStartMs = clock.musicStartMs.load(std::memory_order_relaxed);
      reading.changesSeen = clock.changesSeen.load(std::memory_order_relaxed);
      std::atomic_thread_fence(std::memory_order_acquire);
      if (clock.sequence.load(std::memory_order_relaxed) == before) return reading;
    }
  }
}

// ms since the performance counter stood at `ticks`.
double MsSince(uint64_t ticks) {
  const uint64_t now = SDL_GetPerformanceCounter();
  return now <= ticks ? 0 : static_cast<double>(now - ticks) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

// On the audio thread, with the mixer's lock held (the mixer's calls below take
// it again, which SDL's lock allows).
void AfterMix(void*, Uint8*, int bytes) {
  DeviceClock& clock = Clock();
  const uint32_t changes = clock.changes.load(std::memory_order_acquire);
  const int frequency = clock.frequency.load(std::memory_order_relaxed);
  const double bufferMs =
      frequency > 0 ? static_cast<double>(bytes / clock.bytesPerFrame.load(std::memory_order_relaxed)) * 1000.0 / frequency
                    : 0;
  double startMs = -1;
  if (Mix_PlayingMusic() && !Mix_PausedMusic()) {
    // A start or a resume shows as the song playing again; a seek while it
    // plays as a change. Both are announced before the mixer is told, so the
    // position asked for is already there.
    if (!clock.wasPlaying || changes != clock.anchoredChanges) {
      const double requested = clock.requestedMs.load(std::memory_order_acquire);
      clock.anchorMs = requested >= 0 ? requested : clock.endOfLastBufferMs;
      clock.framesSinceAnchor = 0;
      clock.anchoredChanges = changes;
    }
    startMs = clock.anchorMs + static_cast<double>(clock.framesSinceAnchor) * 1000.0 / std::max(1, frequency);
    clock.framesSinceAnchor += static_cast<uint64_t>(bytes / clock.bytesPerFrame.load(std::memory_order_relaxed));
    clock.endOfLastBufferMs = startMs + bufferMs;
    clock.wasPlaying = true;
  } else {
    clock.wasPlaying = false;
  }
  const uint32_t sequence = clock.sequence.load(std::memory_order_relaxed);
  clock.sequence.store(sequence + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  clock.mixedAt.store(SDL_GetPerformanceCounter(), std::memory_order_relaxed);
  clock.bufferMs.store(bufferMs, std::memory_order_relaxed);
  clock.musicStartMs.store(startMs, std::memory_order_relaxed);
  clock.changesSeen.store(changes, std::memory_order_relaxed);
  clock.sequence.store(sequence + 2, std::memory_order_release);
}

bool Open(const MixerSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  // The dummy driver throws the sound away: nothing would be heard, and its
  // position would only imitate a clock the engine already has.
  if (const char* driver = SDL_GetCurrentAudioDriver(); driver && std::string(driver) == "dummy") {
    error = "the dummy audio driver is selected";
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // MP3 is decoded through a library the mixer loads on demand.
  Mix_Init(MIX_INIT_MP3);
  if (Mix_OpenAudio(settings.frequency, AUDIO_S16SYS, 2, settings.bufferFrames) != 0) {
    error = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  State().frequency = frequency;
  DeviceClock& clock = Clock();
  clock.frequency.store(frequency);
  clock.bytesPerFrame.store(std::max(1, channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8)));
  clock.mixedAt.store(0);
  clock.musicStartMs.store(-1);
  clock.wasPlaying = false;
  clock.endOfLastBufferMs = 0;
  Mix_SetPostMix(AfterMix, nullptr);
  Mix_AllocateChannels(settings.effectChannels);
  return true;
}

}  // namespace

bool MixerDevice::Acquire(const MixerSettings& settings) {
  DeviceState& state = State();
  if (state.users > 0) {
    ++state.users;
    return true;
  }
  std::string error;
  if (!Open(settings, error)) {
    if (!state.warned) {
      state.warned = true;
      Debug::LogWarning("No audio device (" + error + "): the game runs silently and song time follows the engine clock");
    }
    return false;
  }
  state.users = 1;
  return true;
}

void MixerDevice::Release() {
  DeviceState& state = State();
  if (state.users == 0) return;
  if (--state.users > 0) return;
  Mix_SetPostMix(nullptr, nullptr);
  MixerDevice::StartedOnMusicStream(nullptr);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  state.frequency = 0;
}

bool MixerDevice::IsOpen() { return State().users > 0; }
int MixerDevice::Frequency() { return State().frequency; }

std::optional<double> MixerDevice::HeardMusicMs() {
  if (!IsOpen()) return std::nullopt;
  const ClockReading reading = ReadClock();
  if (reading.mixedAt == 0 || reading.musicStartMs < 0) return std::nullopt;
  if (reading.changesSeen != Clock().changes.load(std::memory_order_acquire)) return std::nullopt;
  return reading.musicStartMs + std::min(MsSince(reading.mixedAt), reading.bufferMs);
}

double MixerDevice::NextBufferInMs() {
  if (!IsOpen()) return 0;
  const ClockReading reading = ReadClock();
  if (reading.mixedAt == 0) return 0;
  return std::clamp(reading.bufferMs - MsSince(reading.mixedAt), 0.0, reading.bufferMs);
}

void MixerDevice::MusicChanged() {
  DeviceClock& clock = Clock();
  clock.requestedMs.store(-1, std::memory_order_relaxed);
  clock.changes.fetch_add(1, std::memory_order_acq_rel);
}

namespace {
Mix_Music*& StreamMusic() {
  static Mix_Music* music = nullptr;
  return music;
}
}  // namespace

void MixerDevice::StartedOnMusicStream(Mix_Music* music) { StreamMusic() = music; }
Mix_Music* MixerDevice::MusicOnStream() { return StreamMusic(); }

void MixerDevice::Freeing(Mix_Music* music) {
  if (music && StreamMusic() == music) {
    Mix_HaltMusic();
    StreamMusic() = nullptr;
  }
}

bool MixerDevice::PlayOnMusicStream(Mix_Music* music, int loops, double fromSeconds) {
  // The mixer would block this thread until a fade-out on the stream ends.
  if (Mix_PlayingMusic() && Mix_FadingMusic() == MIX_FADING_OUT) Mix_HaltMusic();
  if (Mix_FadeInMusicPos(music, loops, 0, fromSeconds) != 0) return false;
  if (Mix_PausedMusic()) Mix_ResumeMusic();  // what it replaced was paused
  StreamMusic() = music;
  return true;
}

void MixerDevice::MusicStarting(double fromMs) {
  DeviceClock& clock = Clock();
  clock.requestedMs.store(fromMs, std::memory_order_relaxed);
  clock.changes.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace tilefall::platform
