#pragma once
// The two sound lists of a dual tile at one tick; hits alternate between them.
#include <cstdint>

#include "content/note_data.h"

namespace tilefall {

struct PTDuetNote {
  int32_t location = 0;     // the tick
  NoteList note1;
  NoteList note2;
  int32_t index = 0;        // which list the next call returns
  float lastTimeCheck = 0;  // real time of the previous call, seconds

  void AddNote1(NoteList notes) { note1 = std::move(notes); }
  void AddNote2(NoteList notes) { note2 = std::move(notes); }
  // note1 and note2 alternately; more than 3 s of real time after the previous call
  // starts again at note1.
  const NoteList& GetSuiableSoundPlay();
};

}  // namespace tilefall
