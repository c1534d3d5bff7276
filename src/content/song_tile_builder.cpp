/*
 * Turns a level's notes into tiles, group by group, where a group is a run of notes with the same
 * start time. The constructor cleans and sorts the note lists and fixes the length limits. Each
 * BuildNextGroups call then moves next_ forward and appends to the shared tile list. The caller
 * repeats the call until it returns false, then checks error(), because a song that cannot be
 * built also returns false. Sounds come from the level's sound lists when it has them, otherwise
 * from a tick search in the playback notes.
 */
#include "content/song_tile_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/debug.h"

namespace tilefall {
namespace {

constexpr float kTickTolerance = 0.125f;

void SortByStart(NoteList& notes) {
  std::sort(notes.begin(), notes.end(),
            [](const NoteRef& a, const NoteRef& b) { return a->timeAppear < b->timeAppear; });
}

}  // namespace

SongTileBuilder::SongTileBuilder(std::shared_ptr<LevelDataModel> levelData)
    : level_(std::move(levelData)), tiles_(std::make_shared<std::vector<TileData>>()) {
  tiles_->reserve(kReservedTiles);
  // Null entries go before the sorting, because the comparison and all later steps dereference
  // each note unchecked.
  std::erase(level_->noteData, nullptr);
  std::erase(level_->playbackData, nullptr);
  ticksPerTile_ = level_->songData ? level_->songData->ticksPerTile : 0;
  soundLists_ = level_->dicNotePlay != nullptr;
  // With 480 ticks per tile the limits are 420 and 540, both inclusive for a Normal tile.
  min_ = static_cast<int32_t>(std::floor((1 - kTickTolerance) * static_cast<float>(ticksPerTile_)));
  max_ = static_cast<int32_t>(std::ceil((1 + kTickTolerance) * static_cast<float>(ticksPerTile_)));
  // Songs with sound lists use fixed limits, so they build even when ticksPerTile is 0; for the
  // others it is a divisor in the score and must be positive.
  if (soundLists_) {
    min_ = kSoundListMinTicks;
    max_ = kSoundListMaxTicks;
  } else if (ticksPerTile_ <= 0) {
    error_ = "the song " + (level_->songData ? level_->songData->storeID : std::string("(none)")) +
             " has no tile length (ticksPerTile " + std::to_string(ticksPerTile_) + ")";
    return;
  }
  SortByStart(level_->playbackData);
  SortByStart(level_->noteData);
}

float SongTileBuilder::Progress() const {
  const size_t count = level_->noteData.size();
  return count == 0 ? 1.0f : static_cast<float>(next_) / static_cast<float>(count);
}

// With 25 groups the calls return true after groups 10 and 20 and false after 25. With exactly 20
// the second call already returns false, since no group is left.
bool SongTileBuilder::BuildNextGroups() {
  if (!error_.empty()) return false;
  const NoteList& notes = level_->noteData;
  const size_t count = notes.size();
  while (next_ < count) {
    size_t end = next_ + 1;
    while (end < count && notes[end]->timeAppear == notes[next_]->timeAppear) ++end;
    const bool lastGroup = end >= count;
    BuildGroup(next_, end - next_, lastGroup ? 0 : notes[end]->tickAppear, lastGroup);
    next_ = end;
    ++groups_;
    if (next_ < count && groups_ % kGroupsPerStep == 0) return true;
  }
  return false;
}

void SongTileBuilder::BuildGroup(size_t first, size_t count, int32_t nextGroupTick, bool lastGroup) {
  if (count >= 4) return;
  const NoteList& notes = level_->noteData;
  const NoteData& c = *notes[first];
  // The sound window runs to the next group's start, so sounds that fall between two groups belong
  // to the earlier tile. The last group has no successor and uses its own length.
  const int32_t windowEnd = lastGroup ? c.tickAppear + c.durationInTick : nextGroupTick;

  for (size_t k = first; k < first + count; ++k) {
    TileData tile;
    tile.startTime = c.timeAppear;
    tile.startTimeInTicks = static_cast<float>(c.tickAppear);
    tile.duetNode = c.duetNode;
    int32_t from = c.tickAppear;
    int32_t to = windowEnd;
    if (count == 2) {
      tile.subType = TileType::Dual;
      const int32_t half = c.durationInTick / 2;
      // The parity is that of the index in the whole list, so a pair always gets one of each half,
      // but the first note gets the later half when its index is odd. For a start at tick 960 and
      // a length of 480, the even note searches from 960 to 1200 and the odd one from 1200 to the
      // window's end.
      if (k % 2 == 0) {
        to = c.tickAppear + half;
      } else {
        from = c.tickAppear + half;
        if (!soundLists_) tile.soundDelay = c.duration / 2;
      }
    } else if (count == 3) {
      // One Big tile per group, and never among the first two tiles of the song.
      if (tiles_->size() < 2 || tiles_->back().startTimeInTicks == static_cast<float>(c.tickAppear)) continue;
      tile.subType = TileType::Big;
    }

    // Every tile of a group takes the length of the group's first note, so the limits keep or drop
    // the whole group together.
    tile.durationInTicks = c.durationInTick;
    tile.duration = c.duration;
    if (tile.durationInTicks < min_) continue;
    if (tile.durationInTicks <= max_) {
      tile.type = TileType::Normal;
      tile.score = 1;
    } else {
      tile.type = TileType::LongNote;
      // With 480 ticks per tile, 1300 ticks give 2.7 and a score of 3. With sound lists the
      // division truncates, so 1300 / 500 scores 2.
      tile.score = soundLists_ ? tile.durationInTicks / kSoundListMaxTicks
                               : static_cast<int32_t>(std::nearbyint(static_cast<float>(tile.durationInTicks) /
                                                                     static_cast<float>(ticksPerTile_)));
    }

    if (soundLists_) {
      // The sound list is looked up under the group's last note; without an entry the tile is
      // still added, with no notes.
      const auto found = level_->dicNotePlay->find(notes[first + count - 1]);
      if (found != level_->dicNotePlay->end()) tile.notes = found->second;
    } else if (!warnedNoPlayback_) {
      // Without sounds every tile would log the same line: say it once per song.
      AddConcurrentMidiDataByTick(tile, level_->playbackData, from, to, static_cast<int32_t>(k));
      warnedNoPlayback_ = level_->playbackData.empty();
    }
    tiles_->push_back(std::move(tile));
  }
}

int32_t SongTileBuilder::AddConcurrentMidiDataByTick(TileData& tile, const NoteList& playbackData,
                                                     int32_t tickAppear, int32_t tickEnd,
                                                     int32_t startSearchIndex) {
  if (playbackData.empty()) {
    Debug::LogError("playbackData null super error");
    return 0;
  }
  const size_t start = startSearchIndex < 0 ? 0 : static_cast<size_t>(startSearchIndex);
  if (start >= playbackData.size()) return -1;
  for (size_t i = start; i < playbackData.size(); ++i) {
    const NoteRef& note = playbackData[i];
    const int32_t tick = note->tickAppear;
    // The equality test keeps a note exactly at the start even when the window is empty. For the
    // window 960 to 1200, notes at 960 and 1100 are added, and one at 1200 ends the search and
    // gives the returned index.
    if (tick == tickAppear || (tick > tickAppear && tick < tickEnd)) {
      tile.notes.push_back(note);
    } else if (tick >= tickEnd && tick > tickAppear) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

}  // namespace tilefall
