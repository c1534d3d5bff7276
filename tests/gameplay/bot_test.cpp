#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "gameplay/create_n.h"
#include "gameplay/player_bot.h"
#include "gameplay/run_simulation.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "play_fixture.h"
#include "support/case_names.h"

namespace tilefall {
namespace {
using testing::Chart;
using testing::EvenChart;
using testing::PlayTest;

// About three minutes at 100 bpm: runs of eighths, chords of two to four notes,
// long notes of one to four beats with short notes under them in other lanes.
std::shared_ptr<OnSSong> MultiMinuteChart() {
  std::vector<OnSSong::Note> notes;
  const float beat = 600;
  for (int bar = 0; bar < 75; ++bar) {
    const float t = bar * 4 * beat;
    switch (bar % 5) {
      case 0:
        for (int i = 0; i < 8; ++i) notes.push_back({t + i * beat / 2, beat / 3});
        break;
      case 1:
        for (int i = 0; i < 2 + bar % 3; ++i) notes.push_back({t, beat / 2});
        notes.push_back({t + 2 * beat, beat / 2});
        break;
      case 2:
        notes.push_back({t, beat * (1 + bar % 4)});
        notes.push_back({t + beat, beat / 2});
        notes.push_back({t + 2 * beat, beat / 2});
        break;
      case 3:
        notes.push_back({t, beat});
        notes.push_back({t, beat * 2});
        notes.push_back({t + 3 * beat, beat / 4});
        break;
      default:
        for (int i = 0; i < 16; ++i) notes.push_back({t + i * beat / 4, beat / 5});
        break;
    }
  }
  return Chart(100, notes);
}

struct BotCase {
  int fps;
  int seed;
};

class BotRunTest : public ::testing::TestWithParam<BotCase> {};

TEST_P(BotRunTest, TheBotHitsEveryTileOfAMultiMinuteChart) {
  auto song = MultiMinuteChart();
  ASSERT_GT(song->notes.back().timeMs, 170000);
  const auto r = SimulateRun(song, {true, GetParam().fps, GetParam().seed});
  EXPECT_EQ(r.notes, static_cast<int>(song->notes.size()));
  EXPECT_EQ(r.nTiles, r.notes);
  EXPECT_EQ(r.nStars, 3);
  EXPECT_EQ(r.deaths, 0);
  EXPECT_TRUE(r.finished);
  EXPECT_GE(r.score, r.notes);
  EXPECT_GT(r.frames, GetParam().fps * 170);
}

INSTANTIATE_TEST_SUITE_P(Cases, BotRunTest,
                         ::testing::Values(BotCase{60, 1}, BotCase{30, 2}, BotCase{144, 3}, BotCase{60, 77}),
                         [](const ::testing::TestParamInfo<BotCase>& info) {
                           return testing::CaseNameOf(info.param.fps, "fps seed", info.param.seed);
                         });

// A perfect run gets every tile and every point at any tempo, whatever the last
// note's length: the finish waits until no tile is left to play.
struct EndCase {
  float bpm;
  float lastLengthMs;
};

class RunEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(RunEndTest, APerfectRunGetsEveryTileAndAllItsPoints) {
  const auto [bpm, lastLength] = GetParam();
  const float beatMs = 60000 / bpm;
  auto song = EvenChart(bpm, 20, beatMs, 0, beatMs / 2);
  song->notes.back().durationMs = lastLength;
  const auto r = SimulateRun(song, {true, 60, 3});
  EXPECT_EQ(r.nTiles, 20);
  EXPECT_EQ(r.nStars, 3);
  EXPECT_EQ(r.deaths, 0);
  EXPECT_TRUE(r.finished);
  // A long last tile held until complete: its head and every started tile of it
  // but the top one.
  const float height = lastLength * bpm / 60;
  const int lastPoints = lastLength < beatMs ? 1 : static_cast<int>(std::ceil(height / OnSNote::kTileSize));
  EXPECT_GE(r.score, 19 + lastPoints);
}

INSTANTIATE_TEST_SUITE_P(Cases, RunEndTest,
                         ::testing::Values(EndCase{20, 1000}, EndCase{30, 1000}, EndCase{120, 100},
                                           EndCase{20, 6000}, EndCase{120, 6000}, EndCase{240, 6000}),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                           return testing::CaseNameOf(info.param.bpm, "bpm last note ms", info.param.lastLengthMs);
                         });

// Frames of random length from 1 to 250 ms, as on a loaded machine: a late frame
// never costs a tile that was touched in time.
TEST(BotLateFramesTest, TheBotStaysPerfectUnderFramesOfRandomLength) {
  auto song = MultiMinuteChart();
  const auto steady = SimulateRun(song, {true, 60, 4});
  for (int seed : {1, 2, 3}) {
    const auto r = SimulateRun(song, {true, 60, seed, 250});
    EXPECT_EQ(r.nTiles, r.notes) << seed;
    EXPECT_EQ(r.deaths, 0) << seed;
    EXPECT_EQ(r.nStars, 3) << seed;
    EXPECT_TRUE(r.finished) << seed;
    EXPECT_GE(r.score, steady.score) << seed;  // a late release only holds longer
  }
}

TEST(PackedChartsTest, TheBotFinishesEveryPackedChartWithThreeStars) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(platform::Application::assetsPath()) / kChartResourceFolder;
  if (!fs::is_directory(folder)) GTEST_SKIP() << "no packed charts under " << folder;
  int charts = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    auto song = OnSSong::Load(entry.path().string());
    ASSERT_TRUE(song) << entry.path();
    const auto r = SimulateRun(song, {true, 60, 5});
    EXPECT_EQ(r.nTiles, r.notes) << entry.path();
    EXPECT_EQ(r.nStars, 3) << entry.path();
    EXPECT_TRUE(r.finished) << entry.path();
    ++charts;
  }
  EXPECT_GT(charts, 0);
}

TEST(SimulationTest, WithoutTheBotTheFirstTileDiesAndTheOfferStopsTheRun) {
  const auto r = SimulateRun(EvenChart(120, 30, 500), {false, 60, 0});
  EXPECT_EQ(r.notes, 30);
  EXPECT_EQ(r.nTiles, 0);
  EXPECT_EQ(r.score, 0);
  EXPECT_EQ(r.deaths, 1);
  EXPECT_FALSE(r.finished);
  // Loading (1.2 s), the first tile's fall off the screen (~0.73 s) and the 1.5 s sequence.
  EXPECT_NEAR(r.frames, 60 * (1.2 + 0.73 + 1.5), 6);
}

// A note at 3e38 ms lies past the end of any run: the frame limit would not fit
// int64, so the chart is refused instead of played.
TEST(SimulationTest, AChartWhoseNotesLieFarPastAnyRunIsRefused) {
  auto song = EvenChart(120, 3, 500);
  song->notes.back().timeMs = 3e38f;
  platform::LogCapture log;
  const auto r = SimulateRun(song, {true, 60, 0});
  EXPECT_EQ(r.frames, 0);
  EXPECT_FALSE(r.finished);
  EXPECT_TRUE(log.Contains("Simulation: the chart's notes end later than a run can last"));
}

TEST(SimulationTest, TheReportIsOneJsonObjectWithFixedKeys) {
  SimulationResult r;
  r.notes = 12;
  r.nTiles = 11;
  r.score = 20;
  r.nStars = 2;
  r.deaths = 1;
  r.finished = false;
  r.frames = 3000;
  EXPECT_EQ(ToJson(r), R"({"notes":12,"nTiles":11,"score":20,"nStars":2,"deaths":1,"finished":false,"frames":3000})");
  const auto j = nlohmann::json::parse(ToJson(SimulateRun(EvenChart(120, 12, 500), {true, 60, 0})));
  EXPECT_EQ(j["notes"], 12);
  EXPECT_EQ(j["nTiles"], 12);
  EXPECT_EQ(j["nStars"], 3);
  EXPECT_EQ(j["finished"], true);
}

TEST(SimulationTest, AChartThatCannotStartReportsNothingPlayed) {
  const auto r = SimulateRun(Chart(0, {{0, 100}}), {true, 60, 0});
  EXPECT_EQ(r.notes, 1);
  EXPECT_EQ(r.frames, 0);
  EXPECT_FALSE(r.finished);
}

class BotTest : public PlayTest {};

TEST_F(BotTest, TheBotHoldsALongTileUntilCompleteWhileTappingUnderIt) {
  // A four-beat tile with short notes under it in other lanes.
  Begin(Chart(120, {{0, 2000}, {500, 100}, {1000, 100}, {1500, 100}, {4000, 100}, {20000, 100}}));
  auto* bot = engine().CreateObject("Bot")->AddComponent<PlayerBot>(m);
  OnSNote* longTile = m->runTiles().notes.front();
  int fingersSeen = 0;
  for (int frame = 0; frame < 60 * 8 && m->Outcome().nTiles < 5; ++frame) {
    engine().Step(1.0 / 60);
    fingersSeen = std::max(fingersSeen, static_cast<int>(m->holdNotes().size()));
  }
  StepFrames(3);  // the last finger lifts
  EXPECT_EQ(m->Outcome().nTiles, 5);
  EXPECT_EQ(fingersSeen, 2);  // the long tile's finger and a short tile's
  EXPECT_FALSE(m->runState().dead);
  EXPECT_TRUE(longTile->touched);
  EXPECT_FALSE(longTile->Hold());
  // Held to completion: the tile (4000 units) counts its head and every started
  // 486 units up to within one tile of its top.
  EXPECT_EQ(m->Outcome().score, 4 + 9);
  EXPECT_EQ(bot->taps(), 5);
}

TEST_F(BotTest, TheBotRevivesByHittingTheWaitingTile) {
  Begin(EvenChart(120, 20, 500));
  StartRun();
  // Let the first tile go by: the run dies on it.
  while (!m->runState().dead) engine().Step(1.0 / 60);
  StepSeconds(1.6);
  ASSERT_EQ(m->runDeath().deadStatus, DeadStatus::IDLE);
  engine().CreateObject("Bot")->AddComponent<PlayerBot>(m);
  StepSeconds(1);
  EXPECT_EQ(m->runDeath().deadStatus, DeadStatus::IDLE);  // no tap while the offer is open
  EXPECT_EQ(m->Outcome().nTiles, 0);
  m->Continue();
  StepFrames(3);
  EXPECT_FALSE(m->runState().dead);
  EXPECT_EQ(m->Outcome().nTiles, 1);
  StepSeconds(15);
  EXPECT_EQ(m->Outcome().nTiles, 20);
  EXPECT_EQ(navigator.results, 1);
}

TEST_F(BotTest, ChordsAreHitOnConsecutiveFramesWithFreshFingers) {
  // Chords of four short notes every beat: a tap every frame for four frames.
  std::vector<OnSSong::Note> notes;
  for (int beat = 0; beat < 12; ++beat)
    for (int k = 0; k < 4; ++k) notes.push_back({500.0f * beat + 1000, 100});
  Begin(Chart(120, notes));
  engine().CreateObject("Bot")->AddComponent<PlayerBot>();  // follows the running controller
  StepSeconds(9);
  EXPECT_EQ(m->Outcome().nTiles, 48);
  EXPECT_FALSE(m->runState().dead);
  EXPECT_EQ(m->Outcome().score, 48);
  EXPECT_TRUE(m->holdNotes().empty());
}

TEST_F(PlayTest, TheBotWaitsOutAPauseAndPlaysOnWithoutAMiss) {
  Begin(EvenChart(120, 30, 500));
  engine().CreateObject("Bot")->AddComponent<PlayerBot>();
  StepSeconds(3);
  ASSERT_TRUE(m->runState().started);
  const int hits = m->Outcome().nTiles;
  engine().SetApplicationPaused(true);
  engine().SetApplicationPaused(false);
  StepSeconds(5);
  EXPECT_TRUE(m->isPaused());
  EXPECT_EQ(m->Outcome().nTiles, hits);
  m->ResumeRun();
  StepSeconds(15);
  EXPECT_FALSE(m->runState().dead);
  EXPECT_EQ(m->Outcome().nTiles, 30);
}

}  // namespace
}  // namespace tilefall
