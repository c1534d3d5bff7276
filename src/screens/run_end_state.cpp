/*
 * Collects name/value facts about the run's end from the live controllers. Open() fetches the
 * controller on top of the screen stack, and RunEndStateFacts() turns its public state into text:
 * first the offer, then the result, then the settings. Values are read on the spot, so nothing is
 * cached between calls.
 */
#include "screens/run_end_state.h"

#include "gameplay/audio_offset.h"
#include "platform/audio/effect_player.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "screens/audio_background.h"
#include "screens/runend/continue.h"
#include "screens/runend/countdown_view.h"
#include "screens/runend/result.h"

namespace tilefall {
namespace {

std::string Flag(bool value) { return value ? "true" : "false"; }

// The open scene's controller of type T, topmost first.
template <typename T>
T* Open(const char* name) {
  auto& stack = platform::ScreenStackManager::Instance();
  if (!stack.IsOpen(name)) return nullptr;
  // A scene that is open but covered by another gives null, so its facts are left out until it is
  // on top again. The cast also gives null when the top controller is not a T.
  return dynamic_cast<T*>(stack.TopSceneName() == name ? stack.Top() : nullptr);
}

}  // namespace

StateFacts RunEndStateFacts() {
  StateFacts facts;
  if (auto* offer = Open<Continue>("Continue")) {
    facts.emplace_back("continue.price", std::to_string(offer->priceToContinue));
    if (offer->countdown) {
      facts.emplace_back("continue.countdown", std::to_string(static_cast<int>(offer->countdown->remaining())));
      facts.emplace_back("continue.paused", Flag(offer->countdown->IsPaused()));
    }
    facts.emplace_back("continue.reason", offer->pauseReason());
  }
  // Until OnSet() has accepted a run the result holds only defaults, hence the hasRun() check.
  if (auto* result = Open<Result>("Finish"); result && result->hasRun()) {
    const RunResult& run = result->result();
    facts.emplace_back("result.score", std::to_string(run.score));
    facts.emplace_back("result.stars", std::to_string(run.nStars));
    facts.emplace_back("result.tiles", std::to_string(run.nTiles) + "/" + std::to_string(run.noteCount));
    facts.emplace_back("result.reward", std::to_string(result->numDiamondReward));
    facts.emplace_back("result.newBest", Flag(result->newBest()));
    facts.emplace_back("result.doubled", Flag(result->doubled()));
  }
  // Without a live AudioBackground the effect player's music mute answers instead, inverted
  // because the fact tells whether music is on.
  facts.emplace_back("settings.music", Flag(AudioBackground::IsInstanceValid() ? AudioBackground::Instance().canMusic
                                                                                : !platform::EffectPlayer::musicMute()));
  facts.emplace_back("settings.sound", Flag(!platform::EffectPlayer::mute()));
  facts.emplace_back("settings.audioOffsetMs", std::to_string(AudioOffsetMs()));
  return facts;
}

}  // namespace tilefall
