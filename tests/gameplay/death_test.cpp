#include <gtest/gtest.h>

#include "core/catalogue/song_data_model.h"
#include "core/navigation/scene_manager.h"
#include "core/navigation/scenes.h"
#include "gameplay/scene_manager_navigator.h"
#include "gameplay/sprite_metrics.h"
#include "platform/camera.h"
#include "platform/ui/particle_emitter.h"
#include "platform/ui/ui_sprite.h"
#include "platform/frame_time.h"
#include "play_fixture.h"

namespace tilefall {
namespace {
using testing::Chart;
using testing::EvenChart;
using testing::PlayTest;

// 120 bpm: 2 units per ms, touch line at -474, tile of note time t at y = 12 + 2t.
// The camera puts a tile's bottom on the touch line at camera y = bottom + 474.

class DeathTest : public PlayTest {
 protected:
  // Steps until the run is dead (at most `seconds`).
  void StepUntilDead(double seconds = 5) {
    const double end = engine().Time().realtimeSinceStartup + seconds;
    while (!m->runState().dead && engine().Time().realtimeSinceStartup < end) engine().Step(1.0 / 60);
    ASSERT_TRUE(m->runState().dead);
  }
  // Taps one lane beside the next tile, at its height, through the touch input.
  void InjectWrongTap(int finger = 7) {
    OnSNote* next = m->runTiles().noteToTouch;
    const int lane = (LaneOf(next) + 2) % 4;
    const auto s = ScreenOf(LaneX(lane), next->Bottom() + 200);
    platform::Input::BeginTouch(finger, s);
    StepFrames(1);
    platform::Input::EndTouch(finger, s);
  }
  void InjectHitNext(int finger = 8) {
    OnSNote* next = m->runTiles().noteToTouch;
    const auto s = ScreenOf(next->gameObject().localPosition().x, next->Bottom() + 50);
    platform::Input::BeginTouch(finger, s);
    StepFrames(1);
  }
};

TEST_F(DeathTest, AnUntouchedTileLeavingTheScreenScrollsBackBlinksAndOffersToContinue) {
  Begin(EvenChart(120, 12, 500));
  StartRun();
  OnSNote* first = m->runTiles().noteToTouch;
  StepUntilDead();
  EXPECT_FALSE(m->runDeath().missedTap);
  EXPECT_EQ(m->runDeath().deadStatus, DeadStatus::MOVING);
  EXPECT_TRUE(m->runState().paused);
  EXPECT_EQ(m->runDeath().blinkNote, &first->gameObject());
  EXPECT_EQ(audio.seeks, 2);  // once where the lead-in ran out, once to the tile's time
  EXPECT_EQ(audio.lastSeekMs, 0);
  EXPECT_FALSE(audio.playing);
  EXPECT_FLOAT_EQ(m->runDeath().targetCamPos, 12 - 486 + 960);
  EXPECT_LT(m->runDeath().camMovingVel, 0);  // back down
  // The tile is still on the field; its top had just passed the screen bottom.
  EXPECT_EQ(m->runTiles().notes.front(), first);

  StepFrames(1);
  EXPECT_FALSE(first->gameObject().activeSelf());  // the first blink hides it
  StepSeconds(0.22);
  EXPECT_TRUE(first->gameObject().activeSelf());
  StepSeconds(0.28);
  EXPECT_EQ(m->runDeath().deadStatus, DeadStatus::BLINKING);
  EXPECT_EQ(m->cameraY(), 486);  // exactly: the tile's bottom on the touch line
  EXPECT_EQ(first->Bottom(), m->touchLineY());
  StepSeconds(0.95);
  EXPECT_EQ(navigator.continues, 0);
  StepSeconds(0.1);
  EXPECT_EQ(m->runDeath().deadStatus, DeadStatus::IDLE);
  EXPECT_TRUE(first->gameObject().activeSelf());  // an untouched tile stays visible
  EXPECT_EQ(navigator.continues, 1);
  EXPECT_EQ(Static::countPSContinuePopup, 1);
  EXPECT_EQ(m->field().camUI2D->depth(), 14);
  EXPECT_EQ(m->Outcome().scoreToNextStar, 4);  // (0 + 1) * (12 / 3) - 0
}

// A rating effect that has finished playing is still on screen: a wrong tap hides
// it too, not only the ones still playing.
TEST_F(DeathTest, AWrongTapStopsAndHidesEveryRatingEffect) {
  Begin(EvenChart(120, 12, 500));
  StartRun();
  StepFrames(3);
  InjectHitNext();
  auto& f = m->field();
  for (auto* effect : {f.vfxTextPerfect, f.vfxPerfect, f.vfxTextGreat, f.vfxGreat, f.vfxTextCool}) {
    effect->gameObject().SetActive(true);
    effect->Stop();  // shown, no longer playing
  }
  f.vfxTextGreat->Play();  // one still playing
  InjectWrongTap();
  ASSERT_TRUE(m->runDeath().missedTap);
  for (auto* effect : {f.vfxTextPerfect, f.vfxPerfect, f.vfxTextGreat, f.vfxGreat, f.vfxTextCool}) {
    EXPECT_FALSE(effect->gameObject().activeSelf()) << effect->gameObject().name();
    EXPECT_FALSE(effect->isPlaying()) << effect->gameObject().name();
  }
  EXPECT_TRUE(f.vfxTextMiss->isPlaying());
}

TEST_F(DeathTest, AWrongTapMarksTheTappedLaneAndTheMarkerGoesAfterBlinking) {
  Begin(EvenChart(120, 12, 500));
  StartRun();
  StepFrames(3);
  OnSNote* next = m->runTiles().noteToTouch;
  const float camBefore = m->cameraY();
  InjectWrongTap();
  ASSERT_TRUE(m->runState().dead);
  EXPECT_TRUE(m->runDeath().missedTap);
  const int lane = (LaneOf(next) + 2) % 4;
  EXPECT_EQ(m->runDeath().lineMissed, lane - 2);
  EXPECT_EQ(m->runDeath().blinkNote, m->field().deadNote);
  EXPECT_TRUE(m->field().deadNote->activeSelf());
  EXPECT_EQ(m->field().deadNote->localPosition().x, LaneX(lane));
  EXPECT_EQ(m->field().deadNote->localPosition().y, next->Bottom() + 243);
  EXPECT_FLOAT_EQ(DrawnSize(*m->field().deadNote->GetComponent<platform::UISprite>()).y, 486);
  EXPECT_TRUE(m->field().vfxTextMiss->isPlaying());
  EXPECT_GT(m->runDeath().camMovingVel, 0);  // the tile was still above the line: up to it
  EXPECT_GT(m->runDeath().targetCamPos, camBefore);
  StepSeconds(0.5);
  EXPECT_EQ(m->runDeath().deadStatus, DeadStatus::BLINKING);
  EXPECT_EQ(next->Bottom(), m->touchLineY());
  StepSeconds(1.05);
  EXPECT_EQ(m->runDeath().deadStatus, DeadStatus::IDLE);
  EXPECT_FALSE(m->field().deadNote->activeSelf());
  EXPECT_TRUE(next->gameObject().activeSelf());
}

TEST_F(DeathTest, TheMarkerTakesTheHeightOfTheNextTile) {
  Begin(Chart(120, {{0, 2000}, {2500, 100}, {5000, 100}, {9000, 100}}));  // a 4000-unit tile first
  StartRun();
  InjectWrongTap();
  ASSERT_TRUE(m->runState().dead);
  EXPECT_EQ(m->runDeath().blinkHeight, 4000);
  EXPECT_FLOAT_EQ(DrawnSize(*m->field().deadNote->GetComponent<platform::UISprite>()).y, 4000);
  EXPECT_EQ(m->field().deadNote->localPosition().y, 12 + 2000);
  StepSeconds(1.6);
  m->Continue();
  InjectHitNext();  // revive on the long tile
  platform::Input::EndTouch(8, {0, 0});
  StepFrames(1);
  InjectWrongTap();  // now beside a short tile
  ASSERT_TRUE(m->runState().dead);
  EXPECT_EQ(m->runDeath().blinkHeight, 486);
  EXPECT_FLOAT_EQ(DrawnSize(*m->field().deadNote->GetComponent<platform::UISprite>()).y, 486);
}

TEST_F(DeathTest, ReviveWaitsForTheNextHitWithAudioAndViewInStep) {
  Begin(EvenChart(120, 12, 500));
  StartRun();
  StepUntilDead();
  OnSNote* tile = m->runTiles().noteToTouch;
  StepSeconds(1.6);
  ASSERT_EQ(m->runDeath().deadStatus, DeadStatus::IDLE);
  m->Continue();
  EXPECT_EQ(m->runDeath().deadStatus, DeadStatus::REVIVED);
  m->Continue();  // only an idle sequence revives
  EXPECT_EQ(m->runDeath().deadStatus, DeadStatus::REVIVED);
  const float cam = m->cameraY();
  StepSeconds(1);
  EXPECT_EQ(m->cameraY(), cam);  // nothing moves until the next hit
  EXPECT_EQ(std::count(m->runTiles().notes.begin(), m->runTiles().notes.end(), tile), 1);
  const int playsBefore = audio.plays;
  InjectHitNext();
  EXPECT_FALSE(m->runState().dead);
  EXPECT_FALSE(m->runState().paused);
  EXPECT_EQ(audio.plays, playsBefore + 1);
  EXPECT_TRUE(audio.playing);
  EXPECT_EQ(audio.lastSeekMs, static_cast<int>(tile->Time()));
  // The view stands where the audio does: units per ms x (tile time + lead-in).
  EXPECT_FLOAT_EQ(m->cameraY(), m->runState().unitsPerMs * (tile->Time() + m->runState().waitDuration * 1000));
  EXPECT_EQ(m->Outcome().nTiles, 1);
  StepFrames(1);
  EXPECT_GT(m->cameraY(), cam);
}

TEST_F(DeathTest, AfterAReviveATapBesideTheNextTileDiesAgain) {
  Begin(EvenChart(120, 12, 500));
  StartRun();
  StepUntilDead();
  StepSeconds(1.6);
  m->Continue();
  StepFrames(2);
  InjectWrongTap();
  EXPECT_TRUE(m->runState().dead);
  EXPECT_EQ(m->runDeath().deadStatus, DeadStatus::MOVING);
  EXPECT_TRUE(m->runDeath().missedTap);
}

TEST_F(DeathTest, TheFourthDeathOpensTheResult) {
  Begin(EvenChart(120, 12, 500));
  StartRun();
  for (int death = 1; death <= 4; ++death) {
    InjectWrongTap();
    ASSERT_TRUE(m->runState().dead) << death;
    StepSeconds(1.6);
    if (death < 4) {
      EXPECT_EQ(navigator.continues, death);
      EXPECT_EQ(navigator.results, 0);
      m->Continue();
    }
  }
  EXPECT_EQ(navigator.continues, 3);
  EXPECT_EQ(navigator.results, 1);
  EXPECT_EQ(Static::countPSContinuePopup, 0);
  EXPECT_GE(audio.pauseAlls, 1);
}

TEST_F(DeathTest, ADeathWithoutANextTileOpensTheResultAfterOneSecond) {
  // Every tile of a short chart hit: a death now has no tile to come back to.
  Begin(EvenChart(120, 3, 200));
  StartRun();
  for (int finger = 1; finger <= 3; ++finger) HitNext(finger);
  ASSERT_EQ(m->runTiles().noteToTouch, nullptr);
  OnManagerAccess::Death(*m).missedTap = false;
  m->GoDead();
  EXPECT_EQ(audio.seeks, 0);
  EXPECT_EQ(m->runDeath().blinkNote, nullptr);
  const float cam = m->cameraY();
  StepSeconds(0.95);
  EXPECT_EQ(navigator.results, 0);
  StepSeconds(0.1);
  EXPECT_EQ(navigator.results, 1);
  StepSeconds(2);
  EXPECT_EQ(navigator.continues, 0);  // no offer for a run that is over
  EXPECT_EQ(m->cameraY(), cam);
}

TEST_F(DeathTest, ANewRunCancelsTheResultStillDueFromTheLastOne) {
  Begin(EvenChart(120, 3, 200));
  StartRun();
  for (int finger = 1; finger <= 3; ++finger) HitNext(finger);
  OnManagerAccess::Death(*m).missedTap = false;
  m->GoDead();
  StepSeconds(0.5);
  Begin(EvenChart(120, 12, 500));
  StepSeconds(1);
  EXPECT_EQ(navigator.results, 0);
  EXPECT_FALSE(m->runState().dead);
}

TEST_F(DeathTest, FinishComesFiveSecondsAfterTheLastTileWasLetGo) {
  // Twelve notes and a last long one of three seconds: laid long before it is played.
  auto song = EvenChart(120, 12, 500);
  song->notes.push_back({6000, 3000});
  Begin(song);
  StartRun();
  OnSNote* last = nullptr;
  double releasedAt = -1;
  for (int frame = 0; frame < 60 * 30 && navigator.results == 0; ++frame) {
    OnSNote* next = m->runTiles().noteToTouch;
    if (next && next->Bottom() <= m->touchLineY()) {
      HitNext(1);
      if (m->runState().finished && !m->runTiles().noteToTouch) last = next;
      if (next != last) Release(1);
    }
    if (last && releasedAt < 0 && static_cast<OnLong*>(last)->complete()) {
      EXPECT_FALSE(m->runState().finishing);  // laid long ago, but still held
      Release(1);
      releasedAt = engine().Time().realtimeSinceStartup;
    }
    engine().Step(1.0 / 60);
  }
  ASSERT_GT(releasedAt, 0);
  ASSERT_EQ(navigator.results, 1);
  EXPECT_NEAR(engine().Time().realtimeSinceStartup - releasedAt, 5.0, 1.0 / 60 + 1e-6);
  EXPECT_EQ(m->Outcome().nTiles, 13);
  EXPECT_EQ(m->Outcome().nStars, 3);
  EXPECT_GT(m->Outcome().score, 12 + 3);  // the long tile's points count
  EXPECT_EQ(navigator.continues, 0);
  // Opened once, even though the countdown and the field go on.
  StepSeconds(6);
  EXPECT_EQ(navigator.results, 1);
}

// The record the offer and the result read: the song's title (the chart's, or
// else its catalogue name), the run's counts as they stand through a death and a
// revive, and a result that takes the run once.
TEST_F(DeathTest, TheRunsOutcomeHoldsThroughADeathAndAReviveAndIsTakenOnce) {
  Begin(EvenChart(120, 12, 500));
  auto record = std::make_shared<SongDataModel>();
  record->storeID = "canon";
  record->name = "Canon in D";
  OnManagerAccess::SongData(*m) = record;
  EXPECT_EQ(m->Outcome().title, "Canon in D");
  OnManagerAccess::SongInfo(*m).title = "Canon";
  EXPECT_EQ(m->Outcome().title, "Canon");

  StartRun();
  HitNext(1);
  Release(1);
  const int scoreOfOne = m->Outcome().score;
  EXPECT_GT(scoreOfOne, 0);
  StepUntilDead();
  StepSeconds(2);
  ASSERT_EQ(navigator.continues, 1);
  const RunOutcome offered = m->Outcome();
  EXPECT_EQ(offered.songData, record);
  EXPECT_EQ(offered.nTiles, 1);
  EXPECT_EQ(offered.score, scoreOfOne);
  EXPECT_EQ(offered.nStars, 0);
  EXPECT_EQ(offered.noteCount, 12);
  EXPECT_EQ(offered.scoreToNextStar, 3);  // (0 + 1) * (12 / 3) - 1

  m->Continue();
  InjectHitNext(8);
  Release(8);
  EXPECT_EQ(m->Outcome().nTiles, 2);
  EXPECT_GT(m->Outcome().score, scoreOfOne);

  m->Finish();
  EXPECT_EQ(navigator.results, 1);
  EXPECT_TRUE(m->TakeResult());
  EXPECT_FALSE(m->TakeResult());  // a second result finds it taken
  EXPECT_EQ(m->Outcome().nTiles, 2);  // taking it changes nothing of it
  ASSERT_TRUE(m->Init(m->chart()));
  EXPECT_TRUE(m->TakeResult());  // a fresh run has a result of its own
}

TEST_F(DeathTest, ARevivedRunStillPlaysTheTilesThatWereLeft) {
  // The last tile is missed long after it was laid: the offer may stay open any
  // time, and the revive's hit is what starts the finish.
  Begin(EvenChart(120, 12, 500));
  StartRun();
  while (m->Outcome().nTiles < 11) {
    OnSNote* next = m->runTiles().noteToTouch;
    if (next && next->Bottom() <= m->touchLineY()) {
      HitNext(1);
      Release(1);
    }
    engine().Step(1.0 / 60);
  }
  ASSERT_TRUE(m->runState().finished);
  StepUntilDead();
  StepSeconds(20);
  EXPECT_EQ(navigator.continues, 1);
  EXPECT_EQ(navigator.results, 0);
  EXPECT_FALSE(m->runState().finishing);
  m->Continue();
  StepSeconds(3);  // the revived board waits for its tap
  EXPECT_EQ(navigator.results, 0);
  InjectHitNext();
  platform::Input::EndTouch(8, {0, 0});
  StepFrames(2);
  EXPECT_TRUE(m->runState().finishing);
  StepSeconds(4.9);
  EXPECT_EQ(navigator.results, 0);
  StepSeconds(0.2);
  EXPECT_EQ(navigator.results, 1);
  EXPECT_EQ(m->Outcome().nTiles, 12);
  EXPECT_EQ(m->Outcome().nStars, 3);
}

TEST_F(DeathTest, TheLeadInAndTheAudioStartWaitWhileDead) {
  // 30 bpm: a lead-in of 486 / 0.5 ms, a second or so, before the audio.
  Begin(EvenChart(30, 12, 2000));
  StartRun();
  const float lead = m->runState().waitTime;
  ASSERT_GT(lead, 0.9f);
  InjectWrongTap();
  ASSERT_TRUE(m->runState().dead);
  StepSeconds(10);
  EXPECT_EQ(navigator.continues, 1);
  EXPECT_NEAR(m->runState().waitTime, lead, 1.0f / 30);
  EXPECT_EQ(audio.plays, 0);
  // Revived, the song starts at the first tile, which the view came back to.
  m->Continue();
  InjectHitNext();
  EXPECT_FALSE(m->runState().dead);
  EXPECT_EQ(audio.plays, 1);
  EXPECT_EQ(audio.lastSeekMs, 0);
}

TEST_F(DeathTest, TheOfferAndTheResultOpenThroughSceneNavigation) {
  std::vector<std::string> opened;
  SceneManager::GetSeams().reportOpenScene = [&](const std::string& name, bool) { opened.push_back(name); };
  m->SetNavigator(&SceneManagerNavigator::Shared());
  Begin(EvenChart(120, 12, 500));
  StartRun();
  InjectWrongTap();
  StepSeconds(1.6);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], GetSceneName(Scenes::Continue));
  m->Finish();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[1], GetSceneName(Scenes::Finish));
  EXPECT_EQ(SceneManager::Instance().CurrentScene(), Scenes::Finish);
  SceneManager::GetSeams().reportOpenScene = nullptr;  // `opened` goes out of scope
}

}  // namespace
}  // namespace tilefall
