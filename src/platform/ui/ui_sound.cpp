#include "platform/ui/ui_sound.h"

#include <array>

#include "platform/frame_time.h"
#include "platform/singleton_registry.h"

namespace tilefall::platform {
namespace {

constexpr int kSlots = 4;

// A press and a switch share the clicks' slot; every other cue has its own.
int SlotOf(UISoundCue cue) {
  switch (cue) {
    case UISoundCue::Press:
    case UISoundCue::Switch: return 0;
    case UISoundCue::PopupOpen: return 1;
    case UISoundCue::PopupClose: return 2;
    case UISoundCue::CountStep: return 3;
  }
  return 0;
}

struct UISoundState {
  UISound::Seams seams;
  std::array<int64_t, kSlots> heardInFrame{-1, -1, -1, -1};
  double countStepAt = -1;  // game time of the last counting tick
};

UISoundState& State() {
  static WorldScoped<UISoundState> state;
  return state.get();
}

}  // namespace

UISound::Seams& UISound::GetSeams() { return State().seams; }

void UISound::Play(UISoundCue cue) {
  UISoundState& state = State();
  if (!state.seams.play) return;
  const int64_t frame = Time::frameCount();
  int64_t& heard = state.heardInFrame[SlotOf(cue)];
  if (heard == frame) return;
  if (cue == UISoundCue::CountStep) {
    const double now = Time::time();
    if (state.countStepAt >= 0 && now - state.countStepAt < UISound::kCountStepSeconds - 1e-9) return;
    state.countStepAt = now;
  }
  heard = frame;
  state.seams.play(cue);
}

}  // namespace tilefall::platform
