/*
 * Files each sound of a chart under the tile that plays it, either by a known key note or by tick.
 * The tick search reads trackView, so a tile must be pushed there before its sounds come in.
 */
#include "content/pt_convert_data.h"

#include <algorithm>

#include "platform/debug.h"

namespace tilefall {

void PTConvertData::AddNote(const NoteRef& keyNode, const NoteRef& add) {
  // The entry is made before the rest check, so a rest tile still has a list, an empty one.
  auto& list = (*dicNotePlay)[keyNode];
  if (add->nodeID == kRestNoteId) return;
  list.push_back(add);
}

void PTConvertData::AddSubForViewNote(const NoteRef& noteAdd) {
  // The view track's ticks never decrease, so a search finds what a walk in order would.
  const auto first = std::lower_bound(trackView.begin(), trackView.end(), noteAdd->tickAppear,
                                      [](const NoteRef& view, int32_t tick) { return view->tickAppear < tick; });
  // With tiles at 0, 480, 480 and 960, tick 480 takes the first 480, tick 700 the second.
  if (first != trackView.end() && (*first)->tickAppear == noteAdd->tickAppear) {
    (*dicNotePlay)[*first].push_back(noteAdd);
    return;
  }
  if (first == trackView.begin()) {
    Debug::LogError("DDDDD:Super error");
    return;
  }
  (*dicNotePlay)[*std::prev(first)].push_back(noteAdd);
}

void PTConvertData::AddNoteDuetCache(int32_t location, int32_t index, const NoteList& note) {
  auto& duet = (*dicDuetNote)[location];
  if (!duet) {
    duet = std::make_shared<PTDuetNote>();
    duet->location = location;
  }
  if (index == 0) duet->AddNote1(note);
  else duet->AddNote2(note);
}

void PTConvertData::AddEmptyKey(const NoteRef& keyNode) { (*dicNotePlay)[keyNode]; }

}  // namespace tilefall
