// The moments of reward on the home screen: diamonds flying to the top bar's
// counter as it counts up, by numbers and by pixels, and a song card's moment
// when its song is bought.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "home_test_support.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/render/render_view.h"
#include "platform/ui/particle_emitter.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_root.h"
#include "profile/song_manager.h"
#include "screens/home/count_up_label.h"
#include "screens/home/diamond_flight.h"
#include "screens/songlist/song_unlock_celebration.h"

namespace tilefall {
namespace {

using platform::OffscreenRenderer;

class RewardMomentsTest : public testing::HomeScreenTest {
 protected:
  // Pays `amount` diamonds as a reward does and starts their flight from `source`.
  void PayAndFly(int32_t amount, const platform::GameObject& source) {
    ProfileHelper& profile = ProfileHelper::Instance();
    profile.SetCurrentDiamond(profile.CurrentDiamond() + amount);
    ASSERT_TRUE(DiamondFlight::FlyFrom(&source, amount));
  }
  std::string Counter() { return Menu().lbDiamond->text(); }
  platform::GameObject& Source() { return *Menu().layout()->Find("TopBar/Lives/Icon"); }
};

TEST_F(RewardMomentsTest, TheCounterHoldsWhileDiamondsFlyAndCountsUpAsTheyLandToTheBalance) {
  OpenHome();
  ASSERT_EQ(Counter(), "20");
  DiamondFlight& flight = *Menu().diamondFlight;
  for (int32_t amount : {54, 3}) {
    SCOPED_TRACE(amount);
    const int32_t before = ProfileHelper::Instance().CurrentDiamond();
    PayAndFly(amount, Source());
    StepSeconds(DiamondFlight::kBurstSeconds);  // the balance's message has been delivered meanwhile
    EXPECT_EQ(Counter(), std::to_string(before)) << "held until a diamond lands";
    EXPECT_EQ(flight.diamondsInFlight(), std::min(amount, DiamondFlight::kDiamonds));
    // The count rises step by step as the diamonds land, never past the balance.
    int32_t last = before;
    bool rose = false;
    for (int frame = 0; frame < 120 && (flight.flying() || Menu().diamondCount->counting()); ++frame) {
      StepFrames(1);
      const int32_t shown = std::stoi(Counter());
      EXPECT_GE(shown, last);
      EXPECT_LE(shown, before + amount);
      rose = rose || (shown > before && flight.flying());
      last = shown;
    }
    EXPECT_TRUE(rose || amount < 2) << "counted while diamonds still flew";
    EXPECT_EQ(Counter(), std::to_string(before + amount));
    EXPECT_EQ(flight.diamondsInFlight(), 0);
    EXPECT_EQ(ProfileHelper::Instance().CurrentDiamond(), before + amount) << "the moment pays nothing";
  }
}

TEST_F(RewardMomentsTest, AFlightEndsOnTheBalanceWhenTheMenuHidesAndNothingFliesWithoutAReward) {
  OpenHome();
  DiamondFlight& flight = *Menu().diamondFlight;
  EXPECT_FALSE(flight.Launch(&Source(), 0));
  EXPECT_FALSE(flight.Launch(nullptr, 10));
  PayAndFly(30, Source());
  StepFrames(2);
  Menu().gameObject().SetActive(false);  // a run hides the layer
  EXPECT_FALSE(flight.flying());
  EXPECT_EQ(flight.diamondsInFlight(), 0);
  EXPECT_EQ(Counter(), "50");
}

TEST_F(RewardMomentsTest, ABoughtSongCelebratesOnItsCard) {
  OpenHome();
  SongItemView& item = *Item("cheap");
  EXPECT_EQ(item.layout()->gameObject().GetComponent<SongUnlockCelebration>(), nullptr);
  TapPart(item, "LockBG");
  ASSERT_TRUE(SongManager::Instance().IsBought("cheap"));
  auto* celebration = item.layout()->gameObject().GetComponent<SongUnlockCelebration>();
  ASSERT_NE(celebration, nullptr);
  StepFrames(2);
  EXPECT_TRUE(celebration->playing());
  EXPECT_TRUE(celebration->flash()->activeInHierarchy());
  EXPECT_GT(celebration->sparks()->particleCount(), 0);
  StepSeconds(SongUnlockCelebration::kSeconds + 0.1);
  EXPECT_FALSE(celebration->playing());
  EXPECT_FALSE(celebration->flash()->activeInHierarchy());

  // A purchase refused (too few diamonds) has no moment.
  SongItemView& paid = *Item("paid");
  TapPart(paid, "LockBG");
  ASSERT_FALSE(SongManager::Instance().IsBought("paid"));
  const auto* none = paid.layout()->gameObject().GetComponent<SongUnlockCelebration>();
  EXPECT_TRUE(none == nullptr || !none->playing());
}

class RewardMomentsRenderTest : public RewardMomentsTest {
 protected:
  void SetUp() override {
    RewardMomentsTest::SetUp();
    camera_->SetCullingMask(0);  // the screens' own cameras draw
  }
};

// A diamond in flight is drawn above a popup's dim: its cyan shows where it is.
TEST_F(RewardMomentsRenderTest, ADiamondInFlightIsDrawnWhereItFlies) {
  constexpr int kWidth = 540, kHeight = 960;
  platform::Camera::SetScreenSize(kWidth, kHeight);
  platform::UIRoot::SetScreenSize(kWidth, kHeight);
  OpenHome();
  auto output = OffscreenRenderer::Create(kWidth, kHeight);
  if (!output) GTEST_SKIP() << "no software renderer";
  // The middle of the screen, where the diamonds burst out.
  platform::GameObject* middle = Menu().gameObject().AddChild("Middle");
  PayAndFly(20, *middle);
  StepSeconds(DiamondFlight::kBurstSeconds + 0.01);
  output->RenderFrame();
  if (const char* dir = std::getenv("TILEFALL_RENDER_SHOTS"))
    output->CaptureScreenshot((std::filesystem::path(dir) / "diamonds_in_flight.png").c_str());
  const DiamondFlight& flight = *Menu().diamondFlight;
  int drawn = 0;
  for (int i = 0; i < flight.diamondsInFlight(); ++i) {
    const auto p = flight.diamond(i)->position();
    const auto view = platform::CameraRenderView(*flight.camera(), platform::DesignViewport::FitScreen(kWidth, kHeight));
    const auto at = view.WorldToOutput({p.x, p.y});
    const SDL_Color c = output->PixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
    drawn += c.b > 150 && c.b > c.r + 40;  // the diamond's blue
  }
  EXPECT_GE(drawn, flight.diamondsInFlight() - 1) << "the diamonds are drawn where they fly";
  EXPECT_GT(flight.diamondsInFlight(), 0);
}

}  // namespace
}  // namespace tilefall
