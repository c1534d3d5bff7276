/*
 * Hands out a dual tile's two sound lists in turn, by reference into the record, so the result
 * must not outlive it.
 */
#include "content/pt_duet_note.h"

#include "platform/engine.h"

namespace tilefall {

const NoteList& PTDuetNote::GetSuiableSoundPlay() {
  const float now = static_cast<float>(platform::Engine::Instance().Time().realtimeSinceStartup);
  if (now - lastTimeCheck > 3.0f) index = 0;
  lastTimeCheck = now;
  const NoteList& chosen = index == 0 ? note1 : note2;
  index = index == 0 ? 1 : 0;
  return chosen;
}

}  // namespace tilefall
