#include "gameplay/run_simulation.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <random>

#include "core/json/json_member_writer.h"
#include "gameplay/on_control.h"
#include "gameplay/on_manager.h"
#include "gameplay/on_manager_scene.h"
#include "gameplay/on_s_note.h"
#include "gameplay/on_s_song.h"
#include "gameplay/play_field_layout.h"
#include "gameplay/player_bot.h"
#include "gameplay/run_counters.h"
#include "gameplay/run_navigator.h"
#include "platform/audio/headless_audio_player.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/wall_clock_frames.h"
#include "services/analytics/analytics_helper.h"

namespace tilefall {
namespace {

// The longest run simulated: a day of play.
constexpr double kMaxSimulatedSeconds = 24.0 * 3600.0;

class SimulationNavigator : public RunNavigator {
 public:
  void OpenContinuePopup(OnManager&) override { waitingForOffer = true; }
  void OpenResult(OnManager&) override { resultOpened = true; }
  void OpenHome() override {}
  bool waitingForOffer = false;
  bool resultOpened = false;
};

// Plays an initialised run to its end, or to a continue offer nobody answers.
void PlayRun(OnManager* m, SimulationNavigator& navigator, const SimulationOptions& options, SimulationResult& result) {
  auto& engine = platform::Engine::Instance();
  if (options.autoplay) engine.CreateObject("PlayerBot")->AddComponent<PlayerBot>(m);
  const double steadyDt = 1.0 / std::max(1, options.fps);
  std::mt19937 frameLengths(static_cast<uint32_t>(options.seed));
  std::uniform_int_distribution<int> frameMs(1, std::max(1, options.maxFrameMs));
  // Far enough for any run to end: the whole chart, its lead-in, the finish
  // countdown and a death sequence for each offer, with room to spare.
  float lastMs = 0;
  for (const auto& n : m->chart()->notes) lastMs = std::max(lastMs, n.timeMs + n.durationMs);
  const double limitSeconds = lastMs / 1000.0 + m->runState().waitDuration + OnManager::FINISH_TIME + 60;
  // Notes far past any song's end (up to float's 3e38 ms) would give a frame
  // count beyond int64: such a chart is not played at all.
  const bool playable = std::isfinite(limitSeconds) && limitSeconds <= kMaxSimulatedSeconds;
  if (!playable) Debug::LogError("Simulation: the chart's notes end later than a run can last");
  const int64_t maxFrames = playable ? static_cast<int64_t>(limitSeconds * std::max(1, options.fps)) : 0;
  bool startTapped = false;
  bool wasDead = false;
  double elapsed = 0;
  while (result.frames < maxFrames && elapsed < limitSeconds && !navigator.resultOpened && !navigator.waitingForOffer) {
    if (!options.autoplay && !startTapped && m->runState().loadedData && m->field().startNote) {
      const auto p = m->field().startNote->position();
      const auto s = m->field().bgCamera->WorldToScreenPoint({p.x, p.y + OnSNote::kTileSize / 2, 0});
      platform::Input::Tap(0, {s.x, s.y});
      startTapped = true;
    }
    const double dt = options.maxFrameMs > 0 ? frameMs(frameLengths) / 1000.0 : steadyDt;
    engine.Step(dt);
    elapsed += dt;
    ++result.frames;
    if (m->runState().dead && !wasDead) ++result.deaths;
    wasDead = m->runState().dead;
  }
}

void Report(const OnManager* m, const SimulationNavigator& navigator, SimulationResult& result) {
  const RunOutcome outcome = m->Outcome();
  result.nTiles = outcome.nTiles;
  result.score = outcome.score;
  result.nStars = outcome.nStars;
  result.finished = navigator.resultOpened;
}

}  // namespace

SimulationResult SimulateRun(std::shared_ptr<OnSSong> song, const SimulationOptions& options) {
  SimulationResult result;
  if (!song) return result;
  result.notes = static_cast<int>(song->notes.size());
  auto& engine = platform::Engine::Instance();
  platform::Engine::ResetWorld();
  platform::Random::InitState(options.seed);
  const int savedOffers = Static::countPSContinuePopup;
  Static::countPSContinuePopup = 0;

  platform::HeadlessAudioPlayer player;  // no song is loaded: the chart alone
  SimulationNavigator navigator;
  auto* root = engine.CreateObject("OnManager");
  OnManager* m = BuildPlayField(root, &player, &navigator);
  if (m->Init(song)) PlayRun(m, navigator, options, result);
  Report(m, navigator, result);
  platform::Engine::ResetWorld();
  Static::countPSContinuePopup = savedOffers;
  return result;
}

SongSimulation SimulateSongRun(std::shared_ptr<SongDataModel> song, const SimulationOptions& options) {
  SongSimulation out;
  auto& engine = platform::Engine::Instance();
  platform::Engine::ResetWorld();
  platform::Random::InitState(options.seed);
  const int savedOffers = Static::countPSContinuePopup;
  Static::countPSContinuePopup = 0;
  AnalyticsHelper::Instance().useEngineAnalytics = false;
  AnalyticsHelper::Instance().useFacebook = false;

  platform::HeadlessAudioPlayer player;
  SimulationNavigator navigator;
  OnManager* m = BuildOnManagerScene(engine.CreateObject("OnManager"), &player, &navigator)->gameplay;
  m->StartSong(song);
  // A download runs on real time: frames follow the clock until it ends.
  platform::StepAtWallClockUntil([m] { return !m->runLoading().downloading; });
  out.audio = m->runLoading().audioInWritableDirectory ? "downloaded" : "packed";
  if (m->runState().isInit) {
    out.result.notes = m->noteCount();
    PlayRun(m, navigator, options, out.result);
    Report(m, navigator, out.result);
  } else {
    out.error = m->runLoading().failure.empty() ? "the run did not start" : m->runLoading().failure;
  }
  platform::Engine::ResetWorld();
  Static::countPSContinuePopup = savedOffers;
  return out;
}

// Every member of the report, in the order it is printed.
#define TILEFALL_SIMULATION_FIELDS(X) X(notes) X(nTiles) X(score) X(nStars) X(deaths) X(finished) X(frames)

std::string ToJson(const SimulationResult& record) {
  nlohmann::ordered_json j;
  JsonMemberWriter write(j);
  TILEFALL_SIMULATION_FIELDS(TILEFALL_WRITE_MEMBER)
  return j.dump();
}

}  // namespace tilefall
