#pragma once
// One note of a song: a tile of the view track or a sound to play. Shared by the
// tiles-chart conversion and the song loader; notes are shared records (a sound
// list and a track may hold the same note), so lists hold shared pointers.
#include <cstdint>
#include <memory>
#include <vector>

namespace tilefall {

struct NoteData {
  NoteData() = default;
  NoteData(float timeAppear, int32_t nodeId, float duration, int32_t durationInTick, int32_t tickAppear,
           int32_t indexId, float volume)
      : timeAppear(timeAppear),
        nodeID(nodeId),
        duration(duration),
        durationInTick(durationInTick),
        tickAppear(tickAppear),
        volume(volume),
        indexId(indexId) {}

  float timeAppear = 0;       // seconds from the song's start
  int32_t nodeID = 0;         // note id: pitch, instrument table + pitch, 200 rest, 201 unknown, 202 dual head
  float duration = 0;         // seconds
  int32_t durationInTick = 0;
  int32_t tickAppear = 0;
  float volume = 0;           // 0..1
  int32_t duetNode = 0;       // 1 on the head of a dual tile
  int32_t indexId = 0;
  bool isEndLine = false;     // first or last token of its segment (tiles charts)
};

using NoteRef = std::shared_ptr<NoteData>;
using NoteList = std::vector<NoteRef>;

// Note ids with a meaning of their own.
inline constexpr int32_t kRestNoteId = 200;
inline constexpr int32_t kUnknownNoteId = 201;
inline constexpr int32_t kDualHeadNoteId = 202;

}  // namespace tilefall
