#pragma once
// A run held still: by the pause button or the back key, or because the window
// lost the focus or the application went to the background. The field, the
// song, the lead-in, the death sequence and the finish countdown all wait; the
// pause panel ("Pause", a popup with the run's controller as its data) offers
// to resume, restart or go home. Resuming counts 3-2-1 before the field moves
// again, and the song goes on from where the view then stands.
//
// After a revive the tile the run waits for pulses, with a hint to tap it.
namespace tilefall {

namespace platform {
class UIButton;
class UILabel;
class UISprite;
}  // namespace platform

// The scene name of the pause panel.
inline constexpr const char* kPausePanelScene = "Pause";

enum class PauseStage {
  Running,     // the run goes on as usual
  Paused,      // held still until the player resumes
  CountingIn,  // resumed: the count runs, the field still waits
};

struct RunPause {
  static constexpr float kCountSeconds = 3;

  PauseStage stage = PauseStage::Running;
  bool panelDue = false;        // the panel opens at the next frame step
  bool songWasPlaying = false;  // the song was heard when the run stopped: it goes on with the field
  bool discarded = false;       // Restart or Home left the run: it never moves again
  float countLeft = 0;          // s of the count still to run
  int countShown = 0;           // the number the count shows, 0 while hidden
  float hintSeconds = -1;       // s the revive hint has pulsed; negative while it is hidden
};

// The pause's parts of the play field; a null part is left out.
struct PauseControls {
  platform::UIButton* pauseButton = nullptr;   // opens the pause panel
  platform::UILabel* countLabel = nullptr;     // 3, 2, 1 before the field moves again
  platform::UILabel* reviveHint = nullptr;     // "tap to continue" below the touch line
  platform::UISprite* reviveGlow = nullptr;    // over the tile a revived run waits for, in the tiles' world
};

}  // namespace tilefall
