#pragma once
// The state of one run, in the parts the play controller keeps it: the run's
// progress (`RunState`), the tiles on and off the field (`RunTiles`), the death
// sequence (`RunDeath`), the view (`RunView`) and the loading before the run
// (`RunLoading`). Run start resets what a fresh run needs; the frame step, the
// death sequence and the player bot read them.
#include <array>
#include <list>
#include <string>
#include <vector>

namespace tilefall {

class OnSNote;
class OnSimp;
class OnLong;
namespace platform {
class GameObject;
}

enum class DeadStatus { MOVING = 0, BLINKING = 1, IDLE = 2, REVIVED = 3 };

// Where the run is: start, lead-in, audio, death, finish.
struct RunState {
  float speedModifier = 1.0f;  // multiplier of the frame time fed to scrolling and holds; 1, changed by nothing
  float unitsPerMs = 0;        // scroll speed: bpm / 60 units per ms, set at run start
  int musicID = 0;             // handle of the song audio
  float waitTime = 0;          // s: countdown to the audio start, then (no tile left) to the finish; still while dead
  float waitDuration = 0;      // s: lead-in from the start tap to the audio start
  int audioOffsetMs = 0;       // the audio starts this much later than the view (preference "audioOffsetMs")
  bool isInit = false;         // run start succeeded; the frame step runs
  bool loadedData = false;     // the loading overlay is gone; the start tile may be tapped
  bool started = false;        // the start tile was tapped
  bool finished = false;       // every chart note has been laid
  bool finishing = false;      // no tile is left to play: the countdown to the finish runs
  bool paused = false;         // the audio is paused and resumes at the next hit
  bool dead = false;           // the death sequence runs
};

// The tiles: pools, the field and the lane choice.
struct RunTiles {
  // Tiles with a fixed node supply: laying and retiring move nodes between
  // `notes` and a spare list, so a running song allocates nothing.
  using NoteList = std::list<OnSNote*>;  // each tile on it knows its node (`OnSNote::fieldPlace`)

  std::vector<OnLong*> longNotePool;     // hidden long tiles ready for reuse (a stack)
  std::vector<OnSimp*> simpleNotePool;   // hidden short tiles ready for reuse (a stack)
  NoteList notes;                        // tiles on the field, in the order they were laid
  OnSNote* noteToTouch = nullptr;        // the earliest laid tile not yet touched, or none
  int iLastVisibleNote = 0;              // index of the next chart note to lay
  std::array<OnSNote*, 4> occupiers{};   // per lane, the last tile laid there
  std::array<int, 4> slots{0, 1, 2, 3};  // candidate-lane buffer, kept between placements
  int iLastSlot = -1;                    // lane of the previously laid tile
};

// The death sequence: scroll back, blink, offer to continue.
struct RunDeath {
  DeadStatus deadStatus = DeadStatus::MOVING;  // phase of the sequence
  bool missedTap = false;                      // a wrong tap (not an untouched tile) caused it
  int lineMissed = 0;                          // lane of the wrong tap, -2..1 from left to right
  float targetCamPos = 0;                      // camera y that puts the next tile on the touch line
  float camMovingVel = 0;                      // units/s of the scroll back
  float deadTime = 0;                          // s left in the current phase
  float blinkTime = 0;                         // s left to the next blink toggle
  bool blink = true;                           // current blink visibility
  float blinkHeight = 486;                     // height the wrong-tap marker is scaled to
  platform::GameObject* blinkNote = nullptr;   // what blinks: the missed tile or the wrong-tap marker
};

// The view over the field.
struct RunView {
  float activeHeight = 1920;  // height of the view in units: the UI root's active height
  float touchPos = 0;         // camera-local y of the touch line: 486 above the screen bottom
  // The note camera's y, kept in double: a float camera that adds one frame's
  // scroll at a time drifts from the song by milliseconds over a few minutes.
  // The camera object holds it rounded to float.
  double cameraY = 0;
};

// Loading the song before the run: where its audio comes from, the download, and
// why the run cannot start or go on loading.
struct RunLoading {
  bool audioInWritableDirectory = false;  // the song has an address: its audio is (to be) downloaded
  bool downloading = false;               // a download of the audio runs
  bool downloaded = false;                // the audio came from the network in this run start
  std::string failure;                    // what went wrong, as logged; "" while nothing did
};

}  // namespace tilefall
