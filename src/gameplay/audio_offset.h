#pragma once
// The player's audio offset: how much later than the view the song audio starts,
// in milliseconds, to make up for a device's output latency. A preference the
// settings may change; the run reads it at its start.
#include <algorithm>
#include <cstdint>

#include "platform/player_prefs.h"

namespace tilefall {

constexpr const char* kAudioOffsetKey = "audioOffsetMs";
constexpr int32_t kAudioOffsetMinMs = -300;
constexpr int32_t kAudioOffsetMaxMs = 300;

// The stored offset, kept within the allowed range; 0 when none is stored.
inline int32_t AudioOffsetMs() {
  return std::clamp(platform::PlayerPrefs::GetInt(kAudioOffsetKey, 0), kAudioOffsetMinMs, kAudioOffsetMaxMs);
}

}  // namespace tilefall
