// The small popups through their layouts: the message box in every style, the
// exit confirmation on the back key at home, both rating prompts, the survey and
// the daily reward popup.
#include <gtest/gtest.h>

#include "platform/debug.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_toggle.h"
#include "profile/song_manager.h"
#include "run_end_fixture.h"
#include "screens/home/swich_menu_controller.h"
#include "screens/popups/exit_popup.h"
#include "screens/popups/message_box_controller.h"
#include "screens/popups/new_design_ui_tf_pop_up.h"
#include "screens/popups/rate_item_view.h"
#include "screens/popups/rate_popup_new.h"
#include "screens/popups/rating_pop_up_controller.h"
#include "screens/runend/result.h"
#include "services/analytics/engine_analytics.h"

namespace tilefall {
namespace {

using platform::LogCapture;

// Opens the game's popups over a home scene, works them by taps on layout paths, direct calls and
// the back key, and checks what they show, report and leave behind. SetUp puts the home scene on
// the stack, so every test starts from there. Most popups come through Popup, which opens the
// scene, finds its controller on top and steps one frame before the test looks at it. Closing
// takes time, so tests step the clock before they expect a popup to be gone. Answers are read back
// from the song manager, the log, the stored profile or the recent analytics events.
class PopupsTest : public testing::RunEndTest {
 protected:
  void SetUp() override {
    RunEndTest::SetUp();
    // Registered before OpenScene asks for it by name. The scene holds only a SwichMenuController,
    // which is enough for the back key to bring up the exit question in the tests below.
    platform::SceneRegistry::Instance().Register("Music_", [](platform::Scene& scene) {
      scene.CreateObject("Home")->AddComponent<SwichMenuController>();
    });
    SceneManager::Instance().OpenScene(Scenes::Music_, GroupHomeSceneType::SongList);
  }
  // T has to be the controller of the scene asked for, since Top looks for that type on the screen
  // just opened. The reference is good only while that popup exists, so a test that opens the
  // scene again takes a new one.
  template <typename T>
  T& Popup(Scenes scene, std::any data = {}) {
    SceneManager::Instance().OpenPopup(scene, std::move(data));
    auto* popup = Top<T>();
    EXPECT_NE(popup, nullptr);
    StepFrames(1);
    return *popup;
  }
  bool Open(Scenes scene) { return stack().IsOpen(GetSceneName(scene)); }
  // Counts the recent events with exactly this name whose JSON line contains part. The match is on
  // raw text, so a caller puts the quotes into part to match a whole value and not a piece of a
  // longer word.
  int Events(const std::string& name, const std::string& part = "") {
    int n = 0;
    for (const auto& e : EngineAnalytics::Instance().RecentEvents())
      if (e.name == name && EngineAnalytics::ToJsonLine(e).find(part) != std::string::npos) ++n;
    return n;
  }
  // A null object counts as not shown. An active object under an inactive parent does too, because
  // activeInHierarchy takes the parents into account.
  static bool Shown(const platform::GameObject* object) { return object && object->activeInHierarchy(); }
};

// --- Message box ---

TEST_F(PopupsTest, EachMessageBoxStyleShowsItsButtons) {
  struct Case {
    const char* name;
    MessageBoxDataModel data;
    bool yes, no;
    std::string yesText;
  };
  // Each row builds the model in another way. The last one shows that the style alone does not
  // decide on the button: a default model has style OK, as checked after the loop, and still shows
  // none.
  const std::vector<Case> cases = {
      {"yes and no", MessageBoxDataModel("Buy?", "Sure", nullptr, "Later", nullptr), true, true, "Sure"},
      {"yes, empty no", MessageBoxDataModel("Buy?", "Sure", nullptr, "", nullptr), true, false, "Sure"},
      {"ok, its text from the table", MessageBoxDataModel("No video.", nullptr), true, false, "OK"},
      {"ok with its text", MessageBoxDataModel("Saved.", "Fine", nullptr), true, false, "Fine"},
      {"ok, nothing filled in", MessageBoxDataModel(), false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto& box = Popup<MessageBoxController>(Scenes::Notice, c.data);
    EXPECT_EQ(box.lbMessage->text(), c.data.message);
    EXPECT_EQ(Shown(box.btnYes), c.yes);
    EXPECT_EQ(Shown(box.btnNo), c.no);
    if (c.yes) {
      EXPECT_EQ(box.lbYes->text(), c.yesText);
    }
    if (c.yes && !c.no) {
      EXPECT_FLOAT_EQ(box.btnYes->localPosition().x, 0);  // alone: centred
    }
    if (c.yes && c.no) {
      EXPECT_LT(box.btnNo->localPosition().x, box.btnYes->localPosition().x);
    }
    // Takes the box off the stack so that the next row opens over the home scene alone again.
    stack().CloseTop(false);
  }
  EXPECT_EQ(MessageBoxDataModel().style, PopUpStyle::OK);
  EXPECT_EQ(MessageBoxDataModel("m", "y", nullptr, "n", nullptr).style, PopUpStyle::YES_NO);
}

// With one text prepared a frame, the popup must stay undrawn until its texts are ready, and its
// opening animation must wait for that too. Otherwise a slow machine would stall on the first
// drawn frame or miss the start of the animation.
TEST_F(PopupsTest, APopupsTextsAreRasterisedOverTheFramesBeforeItsFirstDrawnFrame) {
  auto output = platform::OffscreenRenderer::Create(540, 960);
  if (!output) GTEST_SKIP() << "no software renderer";
  output->scene().SetTextPreparationBudget(0);  // one text a frame, as on a slow machine
  output->RenderFrame();
  SceneManager::Instance().OpenPopup(Scenes::Notice,
                                     MessageBoxDataModel("Buy this song?", "Sure", nullptr, "Later", nullptr));
  auto* box = Top<MessageBoxController>();
  ASSERT_NE(box, nullptr);
  // Read before any frame is stepped, so this is the panel's size before its opening animation has
  // shrunk it. The first drawn frame is compared with it.
  const platform::Vector3 openScale = box->layout()->gameObject().FindChild("Panel")->localScale();
  int heldFrames = 0;
  bool drawn = false;
  // The limit of 30 frames makes a popup that is never drawn fail at the check on drawn below,
  // where an open loop would hang.
  for (int frame = 0; frame < 30 && !drawn; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    // Copied by value, while after is a reference: the stats are running totals, and before has to
    // keep the numbers from ahead of this step.
    const platform::RenderStats before = output->stats();
    StepFrames(1);
    output->RenderFrame();
    const platform::RenderStats& after = output->stats();
    EXPECT_LE(after.rasterisations - before.rasterisations, 1) << "the texts are spread over frames";
    drawn = after.labelsDrawn > before.labelsDrawn;
    if (!drawn) {
      ++heldFrames;
      continue;
    }
    // Rasterisations less those done ahead are the ones done while drawing. Going from 5 and 5 to
    // 6 and 6 keeps the difference at 0, while 6 and 5 would make it 1 and fail.
    EXPECT_EQ(after.rasterisations - after.rasterisedAhead, before.rasterisations - before.rasterisedAhead)
        << "the first drawn frame rasterises nothing while drawing";
    // The opening starts with the first drawn frame: the panel is still at its starting size.
    EXPECT_LT(box->layout()->gameObject().FindChild("Panel")->localScale().x, openScale.x);
  }
  EXPECT_TRUE(drawn);
  EXPECT_GE(heldFrames, 2) << "a message, two buttons and a title take frames of their own";
}

// The two direct calls arrive before the half second of closing is stepped, as a quick second
// press would. The first answer has to win, so neither may run an action again.
TEST_F(PopupsTest, AnAnswerRunsItsActionOnceAndCloses) {
  int yes = 0, no = 0;
  auto& box = Popup<MessageBoxController>(Scenes::Notice,
                                          MessageBoxDataModel("Buy?", "Sure", [&] { ++yes; }, "Later", [&] { ++no; }));
  TapWidget(*box.layout(), "Panel/Buttons/Yes");
  box.OnYesClick();
  box.OnNoClick();
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);
  StepSeconds(0.5);
  EXPECT_FALSE(Open(Scenes::Notice));

  // The counters carry on from the first box: yes stays at 1 and only no goes from 0 to 1.
  auto& again = Popup<MessageBoxController>(Scenes::Notice,
                                            MessageBoxDataModel("Buy?", "Sure", [&] { ++yes; }, "Later", [&] { ++no; }));
  TapWidget(*again.layout(), "Panel/Buttons/No");
  EXPECT_EQ(no, 1);
  EXPECT_EQ(yes, 1);
}

TEST_F(PopupsTest, ABoxWithoutButtonsClosesOnATapBesideIt) {
  MessageBoxDataModel data;
  data.message = "Loading failed.";
  // Has to be set by hand, because a default model has style OK.
  data.style = PopUpStyle::NONE;
  auto& box = Popup<MessageBoxController>(Scenes::Notice, data);
  EXPECT_FALSE(Shown(box.btnYes));
  TapWidget(*box.layout(), "Panel/Message");  // on the panel: stays
  EXPECT_TRUE(Open(Scenes::Notice));
  platform::Input::Tap(0, {20, 20});  // beside the panel, on the dim background
  StepSeconds(0.5);
  EXPECT_FALSE(Open(Scenes::Notice));
}

// The notice scene takes its data as std::any and understands an AdNoticeData as well as a
// MessageBoxDataModel. Any other type, here the int 42, makes it log a line and close itself.
TEST_F(PopupsTest, TheAdManagersNoticeAndBadData) {
  bool acknowledged = false;
  AdNoticeData notice{"No video.", "OK", [&] { acknowledged = true; }};
  auto& box = Popup<MessageBoxController>(Scenes::Notice, notice);
  EXPECT_EQ(box.lbMessage->text(), "No video.");
  box.OnYesClick();
  EXPECT_TRUE(acknowledged);
  StepSeconds(0.5);

  LogCapture log;
  // Opened without Popup, which would hand back a reference to a box that closes itself within the
  // frame stepped.
  SceneManager::Instance().OpenPopup(Scenes::Notice, 42);
  StepFrames(1);
  EXPECT_FALSE(Open(Scenes::Notice));
  EXPECT_TRUE(log.Contains("Notice: opened without a message; closing"));
}

// --- Exit ---

TEST_F(PopupsTest, TheBackKeyAtHomeAsksBeforeLeaving) {
  stack().PressBackKey();
  ASSERT_TRUE(Open(Scenes::ExitGame));
  auto* exit = Top<ExitPopup>();
  ASSERT_NE(exit, nullptr);
  StepFrames(1);
  stack().PressBackKey();  // the back key closes the question
  StepSeconds(0.5);
  EXPECT_FALSE(Open(Scenes::ExitGame));
  EXPECT_EQ(stack().TopSceneName(), "Music_");

  // The second round declines with the Stay button. Neither way of declining may ask the engine to
  // quit.
  stack().PressBackKey();
  StepFrames(1);
  TapWidget(*Top<ExitPopup>()->layout(), "Panel/Stay");
  StepSeconds(0.5);
  EXPECT_FALSE(Open(Scenes::ExitGame));
  EXPECT_FALSE(engine().QuitRequested());
}

TEST_F(PopupsTest, ExitSavesAndQuits) {
  // Written straight into the raw data, so the file still has the old number. Reading 77 back from
  // StoredProfile then shows that Exit itself saved the profile.
  ProfileHelper::Instance().RawUserData()->diamond = 77;  // changed without a save
  stack().PressBackKey();
  StepFrames(1);
  TapWidget(*Top<ExitPopup>()->layout(), "Panel/Exit");
  EXPECT_TRUE(engine().QuitRequested());
  EXPECT_EQ(StoredProfile()->diamond, 77);
}

// Goes through three places where the back key has another job: a running game, the result screen,
// and home with a popup over it. Only home with nothing on top asks the question.
TEST_F(PopupsTest, TheBackKeyElsewhereDoesNotAskToLeave) {
  OnManager& run = OpenRun();
  stack().PressBackKey();  // gameplay: the default reaction, which keeps the root screen
  EXPECT_FALSE(Open(Scenes::ExitGame));
  run.Finish();
  ASSERT_EQ(stack().TopSceneName(), "Finish");
  stack().PressBackKey();  // the result screen goes home
  EXPECT_EQ(stack().TopSceneName(), "Music_");
  EXPECT_FALSE(Open(Scenes::ExitGame));
  auto& box = Popup<MessageBoxController>(Scenes::Notice, MessageBoxDataModel("Hi", "OK", nullptr));
  (void)box;
  stack().PressBackKey();  // a popup at home: it closes, nothing asks
  StepSeconds(0.5);
  EXPECT_FALSE(Open(Scenes::Notice));
  EXPECT_FALSE(Open(Scenes::ExitGame));
}

// --- Rating prompts ---

TEST_F(PopupsTest, RatePopupNewStoresTheRatingAndOnlyFiveGoToTheStore) {
  for (int stars : {4, 5}) {
    SCOPED_TRACE(stars);
    auto& rate = Popup<RatePopupNew>(Scenes::Rate1);
    EXPECT_FALSE(Shown(rate.submitButton));
    TapWidget(*rate.layout(), "Panel/Rate/Stars/Star" + std::to_string(stars));
    EXPECT_EQ(rate.currentRate, stars);
    // Star names in the layout count from 1 and rateItem counts from 0, so Star4 lights
    // rateItem[3].
    EXPECT_TRUE(rate.rateItem[stars - 1]->active());
    EXPECT_TRUE(Shown(rate.submitButton));
    // A new capture for each pass, started just before Submit, so the store line can only come
    // from this rating.
    LogCapture log;
    TapWidget(*rate.layout(), "Panel/Rate/Submit");
    EXPECT_EQ(SongManager::Instance().GameRating(), stars);
    EXPECT_EQ(log.Contains("Open URL: https://store.tilefall.example/android/tilefall"), stars == 5);
    StepSeconds(0.5);
    EXPECT_FALSE(Open(Scenes::Rate1));
  }
  EXPECT_EQ(Events("Submit Rating"), 2);
  EXPECT_EQ(Events("Goto Store Rating"), 1);
}

// Closing without a choice stores 1 when there is no rating yet. The 3 set in between differs from
// that 1, so the second closing would show up if it overwrote the rating.
TEST_F(PopupsTest, ClosingRatePopupNewUnratedStoresOneOnlyTheFirstTime) {
  auto& rate = Popup<RatePopupNew>(Scenes::Rate1);
  TapWidget(*rate.layout(), "Panel/CloseButton");
  EXPECT_EQ(SongManager::Instance().GameRating(), 1);
  StepSeconds(0.5);
  SongManager::Instance().SetGameRating(3);
  Popup<RatePopupNew>(Scenes::Rate1);
  stack().PressBackKey();
  EXPECT_EQ(SongManager::Instance().GameRating(), 3);
}

TEST_F(PopupsTest, RatingPopUpWithTwoStarsAsksForFeedback) {
  auto& rate = Popup<RatingPopUpController>(Scenes::Rate2);
  EXPECT_FALSE(rate.feedbackShown());
  TapWidget(*rate.layout(), "Panel/Rate/Stars/Star2");
  EXPECT_EQ(rate.starLabel->text(), "Could be better");
  EXPECT_TRUE(rate.feedbackShown());
  EXPECT_FALSE(Shown(rate.btnSendRating));

  // Option names count from 0, unlike the stars: Option1 is listRatingOption[1]. The Send button
  // follows the ticks with a short delay, hence the 0.4 seconds before each look at it.
  TapWidget(*rate.layout(), "Panel/Feedback/Options/Option1");
  EXPECT_TRUE(rate.listRatingOption[1].toggle->isOn());
  StepSeconds(0.4);
  EXPECT_TRUE(Shown(rate.btnSendRating));
  TapWidget(*rate.layout(), "Panel/Feedback/Options/Option1");  // unticked again
  StepSeconds(0.4);
  EXPECT_FALSE(Shown(rate.btnSendRating));
  TapWidget(*rate.layout(), "Panel/Feedback/Options/Option3");
  StepSeconds(0.4);
  ASSERT_TRUE(Shown(rate.btnSendRating));

  TapWidget(*rate.layout(), "Panel/Feedback/Send");
  EXPECT_TRUE(Shown(rate.thankyou));
  // The two steps bracket how long the thanks stay up: still open after one second, closed after
  // two.
  StepSeconds(1.0);
  EXPECT_TRUE(Open(Scenes::Rate2));
  StepSeconds(1.0);
  EXPECT_FALSE(Open(Scenes::Rate2));
}

// No store line right after the tap, one within half a second, and the popup gone within a second.
// Four stars also skip the feedback page.
TEST_F(PopupsTest, RatingPopUpWithFourStarsOpensTheStoreHalfASecondLater) {
  auto& rate = Popup<RatingPopUpController>(Scenes::Rate2);
  LogCapture log;
  TapWidget(*rate.layout(), "Panel/Rate/Stars/Star4");
  EXPECT_FALSE(rate.feedbackShown());
  EXPECT_FALSE(log.ContainsSubstring("Open URL"));
  StepSeconds(0.5);
  EXPECT_TRUE(log.Contains("Open URL: https://store.tilefall.example/android/tilefall"));
  StepSeconds(0.5);
  EXPECT_FALSE(Open(Scenes::Rate2));
}

// Leaves the popup with a rating, its feedback page and a ticked option, so anything carried over
// to the next opening would be seen.
TEST_F(PopupsTest, EachOpeningOfTheRatingPopUpStartsAfresh) {
  auto& rate = Popup<RatingPopUpController>(Scenes::Rate2);
  rate.Rating(2);
  rate.listRatingOption[0].toggle->SetIsOn(true);
  rate.ClosePopup();
  StepSeconds(0.5);
  auto& again = Popup<RatingPopUpController>(Scenes::Rate2);
  EXPECT_EQ(again.currentRate, 0);
  EXPECT_FALSE(again.AnyOptionTicked());
  EXPECT_FALSE(again.feedbackShown());
}

// --- Survey ---

TEST_F(PopupsTest, TheSurveyReportsItsAnswerAndFollowsItsPages) {
  for (const char* answer : {"Yes", "Soso", "No"}) {
    SCOPED_TRACE(answer);
    stack().OpenPopup(kSurveyScene);
    auto* survey = Top<NewDesignUITfPopUp>();
    ASSERT_NE(survey, nullptr);
    StepFrames(1);
    EXPECT_TRUE(survey->listToggle[0]->isOn());
    // Called directly in place of a swipe. The dot of the old page has to go off as the new one
    // comes on.
    survey->OnPageCentered(2);
    EXPECT_TRUE(survey->listToggle[2]->isOn());
    EXPECT_FALSE(survey->listToggle[0]->isOn());
    TapWidget(*survey->layout(), std::string("Panel/Answers/") + answer);
    StepSeconds(0.5);
    EXPECT_FALSE(stack().IsOpen(kSurveyScene));
  }
  // One event for each answer, so none is reported twice. The quotes keep NO from matching inside
  // another word.
  EXPECT_EQ(Events("SURVEY EVENT", "\"YES\""), 1);
  EXPECT_EQ(Events("SURVEY EVENT", "\"SOSO\""), 1);
  EXPECT_EQ(Events("SURVEY EVENT", "\"NO\""), 1);
}

}  // namespace
}  // namespace tilefall
