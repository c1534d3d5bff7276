/*
 * Decodes a tiles chart into a level. The score strings are normalised and grouped into tracks,
 * the tracks are converted in order into one view list with a sound list per entry, and entries
 * without sound are dropped. For two of the `typeZorv` values long rests are closed as well. View
 * and sound lists share their note objects, so moving a note in one place moves it everywhere.
 */
#include "content/tiles_chart_decoder.h"

#include <algorithm>
#include <set>

#include "content/pt_json_data.h"
#include "content/pt_track_data.h"
#include "platform/debug.h"

namespace tilefall {

namespace {

constexpr int kMaxGroupPasses = 101;
constexpr int32_t kMinGapMs = 500;

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. An empty `from` would match at every position, hence the early return.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool HasSound(const NotePlayMap& sounds, const NoteRef& view) {
  const auto it = sounds.find(view);
  if (it == sounds.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [](const NoteRef& n) { return n->nodeID != kRestNoteId; });
}

// Drops view entries without a sound (missing list or rests only); with
// `keepEndLines`, entries marked end-of-line stay.
void RemoveSilentEntries(NoteList& view, const NotePlayMap& sounds, bool keepEndLines) {
  view.erase(std::remove_if(view.begin(), view.end(),
                            [&](const NoteRef& n) { return !HasSound(sounds, n) && !(keepEndLines && n->isEndLine); }),
             view.end());
}

int32_t WholeMs(float seconds) { return static_cast<int32_t>(seconds * 1000); }

// Moves runs of view entries that follow a silence of at least 500 ms earlier, so
// the chart's long rests do not stall the player.
void CloseGaps(NoteList& view, NotePlayMap& sounds) {
  // The shift in force, in milliseconds. It is replaced and not added to, because each gap is
  // measured from an entry already moved to one not yet moved, and so includes the earlier shift.
  // Take entries at 0, 2000 and 2500 ms with a durationInTick of 500: the first gap is 1500, which
  // moves the second entry to 500; the next gap is 2500 - 500 - 500 = 1500 again, and the third
  // lands at 1000.
  int32_t shift = 0;
  // A note can be reached through the view and through several sound lists; this set makes sure it
  // is shifted only once.
  std::set<const NoteData*> moved;
  auto move = [&](const NoteRef& note) {
    if (!moved.insert(note.get()).second) return;
    note->timeAppear -= static_cast<float>(shift) / 1000.0f;
    note->tickAppear -= shift * 960 / 1000;
  };
  size_t e = 0;
  while (e + 1 < view.size()) {
    // Consecutive entries with the same indexId form a run and move by one common shift, which
    // keeps their spacing. The view's first entry is never moved.
    const size_t runStart = e + 1;
    size_t runEnd = runStart + 1;
    while (runEnd < view.size() && view[runEnd]->indexId == view[runStart]->indexId) ++runEnd;
    const int32_t gap =
        WholeMs(view[runStart]->timeAppear) - WholeMs(view[e]->timeAppear) - view[e]->durationInTick;
    if (gap >= kMinGapMs) shift = gap;
    if (shift != 0) {
      for (size_t r = runStart; r < runEnd; ++r) {
        move(view[r]);
        if (const auto it = sounds.find(view[r]); it != sounds.end())
          for (const auto& sound : it->second) move(sound);
      }
    }
    // The next gap is measured from the last entry of this run, after its move.
    e = runEnd - 1;
  }
}

}  // namespace

std::string TilesChartDecoder::FixString(const std::string& score) {
  std::string text = score;
  ReplaceAll(text, "[", ":");
  for (const char* gone : {"]", "(", ")"}) ReplaceAll(text, gone, "");
  // Each pass rewrites one group and all its identical copies, and the return needs a pass that
  // finds none left. So up to 100 different groups succeed; beyond that the score comes back
  // unchanged, brackets included.
  for (int pass = 0; pass < kMaxGroupPasses; ++pass) {
    const auto open = text.find('<');
    const auto close = text.find('>');
    if (open == std::string::npos || close == std::string::npos || open >= close) return text;
    // The group starts one character before the '<', so the text replaced for "5<a:L,b:L>"
    // includes the 5. Only commas inside the group become '$'; those outside it stay.
    const size_t from = open > 0 ? open - 1 : 0;
    const std::string group = text.substr(from, close - from + 1);
    std::string fixed = group;
    ReplaceAll(fixed, "<", "=");
    ReplaceAll(fixed, ">", "");
    ReplaceAll(fixed, ",", "$");
    ReplaceAll(text, group, fixed);
  }
  Debug::LogError("error Fix String");
  return score;
}

std::optional<LevelDataModel> TilesChartDecoder::Decode(const std::shared_ptr<SongDataModel>& song,
                                                        std::string_view chartText, int32_t typeZorv,
                                                        const std::string& resourceName, std::string& error) {
  PTJsonData chart;
  if (!ReadPTJsonData(chartText, chart, error)) {
    Debug::LogError("Failed to de-serialize object for file " + resourceName);
    return std::nullopt;
  }
  // The tempo is a divisor further down, so zero or a negative value is rejected here.
  if (chart.baseBpm <= 0) {
    error = "the chart has no tempo (\"baseBpm\")";
    Debug::LogError("Failed to de-serialize object for file " + resourceName);
    return std::nullopt;
  }

  PTInfoData info;
  for (const auto& chapter : chart.musics) {
    std::vector<std::string> instruments = chapter.instruments.value_or(std::vector<std::string>{});
    // Gives every score an instrument: a chapter with three scores and one instrument gets "piano"
    // for the other two.
    if (instruments.size() < chapter.scores.size()) instruments.resize(chapter.scores.size(), "piano");
    std::vector<std::string> content;
    content.reserve(chapter.scores.size());
    for (const auto& score : chapter.scores) content.push_back(FixString(score));
    info.AddTrackData(std::move(instruments), std::move(content), chapter.baseBeats < 0.5f ? 2 : 1);
  }

  PTConvertData convert(0.5f);
  int32_t position = 0;
  // The tracks must run in order, since each one starts from the position the previous one
  // returned.
  for (const auto& track : info.listTrack) position = track.ConvertTrackToNote(convert, position, typeZorv);

  const bool closesGaps = typeZorv == 1 || typeZorv == 3;
  // End-of-line entries survive this first pass so that CloseGaps can still measure from them; the
  // second pass then drops the silent ones.
  RemoveSilentEntries(convert.trackView, *convert.dicNotePlay, closesGaps);
  if (closesGaps) {
    CloseGaps(convert.trackView, *convert.dicNotePlay);
    RemoveSilentEntries(convert.trackView, *convert.dicNotePlay, false);
  }

  LevelDataModel level;
  level.songData = song;
  level.noteData = convert.trackView;
  // Both lists hold the same notes. The tile builder takes the sounds from dicNotePlay when it is
  // set, not from this list.
  level.playbackData = convert.trackView;
  level.dicNotePlay = convert.dicNotePlay;
  level.dicDuetNote = convert.dicDuetNote;
  level.BPM = static_cast<float>(chart.baseBpm);
  // The cast drops the fraction before the integer arithmetic: a baseBpm of 90 gives 666, then 666
  // * 4 / 3 = 888.
  level.tickPerQuarterNote = static_cast<int32_t>(60.0 / chart.baseBpm * 1000) * 4 / 3;
  level.denominator = 2;
  return level;
}

}  // namespace tilefall
