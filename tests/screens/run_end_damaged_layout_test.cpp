// The run's end with its screens' layouts damaged in a copy of the assets: the
// layout is one logged error naming its file, and the run is paid and stored
// all the same; the player goes home, where the message box shows the result.
#include <gtest/gtest.h>

#include <string>

#include "platform/debug.h"
#include "platform/ui/ui_label.h"
#include "profile/high_score_manager.h"
#include "run_end_fixture.h"
#include "screens/popups/message_box_controller.h"
#include "support/layouts_copy.h"

namespace tilefall {
namespace {

using platform::LogCapture;
using platform::LogLevel;

class RunEndDamagedLayoutTest : public testing::RunEndTest {
 protected:
  static int ErrorsNaming(const LogCapture& log, const std::string& file) {
    int errors = 0;
    for (const auto& line : log.Lines())
      if (line.level == LogLevel::Error && line.text.find(file) != std::string::npos) ++errors;
    return errors;
  }
  static std::string Message(platform::ScreenController* top) {
    auto* box = dynamic_cast<MessageBoxController*>(top);
    return box && box->lbMessage ? box->lbMessage->text() : "(no message box)";
  }

  testing::LayoutsCopy assets_;
};

TEST_F(RunEndDamagedLayoutTest, ADamagedResultLayoutStillPaysAndStoresTheRunAndGoesHome) {
  assets_.Use();
  const std::string whole = assets_.Original("result.json");
  struct Case {
    const char* name;
    std::string text;
  };
  int score = 100;
  for (const Case& c : {Case{"truncated", whole.substr(0, whole.size() / 2)}, Case{"empty", ""}, Case{"a list", "[]"},
                        Case{"a number too large", "1e999"}}) {
    SCOPED_TRACE(c.name);
    assets_.Write("result.json", c.text);
    SetDiamonds(100);
    score += 10;  // a new best each time
    LogCapture log;
    OnManager& run = OpenRun(/*notes*/ 100, /*nTiles*/ 55, /*nStars*/ 1, score);  // 30 diamonds
    run.Finish();
    StepFrames(2);
    EXPECT_EQ(ErrorsNaming(log, "layouts/result.json"), 1);
    EXPECT_FALSE(log.ContainsSubstring("Building scene"));  // nothing escapes the layout reader
    EXPECT_EQ(stack().StackNames(), (std::vector<std::string>{"Music_", "Notice"}));
    EXPECT_EQ(Message(stack().Top()), "Game over\nCanon in D: " + std::to_string(score) + "\n+30");
    EXPECT_EQ(Diamonds(), 130);
    const auto stored = StoredProfile();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->diamond, 130);
    EXPECT_EQ(HighScoreManager::Instance().GetHighScore("canon", ScoreType::Score), score);
    ASSERT_EQ(stored->listHighscore.size(), 1u);
    EXPECT_EQ(stored->listHighscore[0]->highestScore, score);
    StepSeconds(1);
  }
}

TEST_F(RunEndDamagedLayoutTest, WithoutTheMessageBoxEitherTheRunIsPaidAndTheGameGoesHome) {
  assets_.Use();
  assets_.Write("result.json", "");
  assets_.Write("message_box.json", "[]");
  SetDiamonds(100);
  LogCapture log;
  OpenRun(100, 55, 1, 120).Finish();
  StepFrames(3);
  EXPECT_EQ(ErrorsNaming(log, "layouts/result.json"), 1);
  EXPECT_EQ(ErrorsNaming(log, "layouts/message_box.json"), 1);
  EXPECT_EQ(stack().StackNames(), std::vector<std::string>{"Music_"});  // the message box closed itself
  EXPECT_EQ(StoredProfile()->diamond, 130);
}

TEST_F(RunEndDamagedLayoutTest, AContinueOfferThatCannotBeShownEndsTheRunWithItsResult) {
  assets_.Use();
  assets_.Write("continue.json", "{");
  SetDiamonds(100);
  LogCapture log;
  OpenRun(/*notes*/ 100, /*nTiles*/ 55, /*nStars*/ 1, /*score*/ 200);
  run->TryToShowContinue();
  StepFrames(2);
  EXPECT_EQ(ErrorsNaming(log, "layouts/continue.json"), 1);
  EXPECT_EQ(stack().TopSceneName(), "Finish");
  EXPECT_EQ(Diamonds(), 130);
  EXPECT_EQ(StoredProfile()->diamond, 130);
}

}  // namespace
}  // namespace tilefall
