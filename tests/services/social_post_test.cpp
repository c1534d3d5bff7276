// Sharing a picture of the screen: SocialPost's states and TextArea's label.
#include "services/sharing/social_post.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "services/sharing/text_area.h"
#include "services/social/facebook_manager.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

// The flag is false for an answer that goes through; the refusal test builds its own result with
// true.
SocialResultPtr Result(std::string raw) { return std::make_shared<SocialResult>(SocialResult{"", false, std::move(raw)}); }

// The SDK is not connected to a host here. Logins and graph requests stay pending until a test
// answers them, so each state in between can be checked.
class SocialPostTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    FacebookManager::GetSeams().captureScreenPng = [this] {
      ++captures;
      // The last byte is the number of the capture, so a test can tell whose bytes were uploaded
      // or kept: the first gives {0x89, 'P', 1}.
      return std::optional<std::vector<uint8_t>>(std::vector<uint8_t>{0x89, 'P', static_cast<uint8_t>(captures)});
    };
    platform::GameObject* holder = engine().CreateObject("share");
    icon = engine().CreateObject("icon");
    post = holder->AddComponent<SocialPost>();
    post->shareIcon = icon;
    FacebookManager::Instance().Init();
  }
  size_t Uploads() const {
    size_t n = 0;
    // Other graph requests may be in the list too, so only those to the photo path are counted.
    for (const auto& r : SocialSdk::Instance().GraphRequests()) n += r.path == "me/photos";
    return n;
  }
  void LogInWithPublish() {
    // Two rounds are needed: the plain login, then the request for the publish permission, which
    // is answered as a login as well.
    FacebookManager::Instance().FBLogin(nullptr);
    SocialSdk::Instance().AnswerLogin(Result("{}"));
    FacebookManager::Instance().RequestPublishAction();
    SocialSdk::Instance().AnswerLogin(Result("{}"));
  }
  int captures = 0;
  platform::GameObject* icon = nullptr;
  SocialPost* post = nullptr;
};

TEST_F(SocialPostTest, CaptureHidesTheIconThenAPostWithThePermissionUploadsAndEnds) {
  LogInWithPublish();
  post->OnShareScreanShotToFacebookClick();
  EXPECT_TRUE(post->IsTakingScreenshot());
  post->ShareScreenshot();  // a second click while pending does nothing
  StepFrames(1);
  EXPECT_EQ(captures, 1);
  EXPECT_FALSE(post->IsTakingScreenshot());
  EXPECT_TRUE(post->IsProcessing());
  EXPECT_FALSE(icon->activeSelf());
  // The picture is taken but the share is still in progress, so this click is ignored too and the
  // count stays at 1.
  post->ShareScreenshot();
  StepFrames(1);
  EXPECT_EQ(captures, 1);

  post->ShareProgress("my status");
  // The upload waits one second: nothing at 0.9 s, one request at 1.1 s.
  StepSeconds(0.9);
  EXPECT_EQ(Uploads(), 0u);
  StepSeconds(0.2);  // one second after the request
  ASSERT_EQ(Uploads(), 1u);
  const auto& form = *SocialSdk::Instance().GraphRequests().back().form;
  EXPECT_EQ(form.fields.at("message"), "my status");
  // The final 1 shows that the first capture was sent and that the ignored clicks did not replace
  // it.
  EXPECT_EQ(form.files[0].bytes, (std::vector<uint8_t>{0x89, 'P', 1}));
  EXPECT_TRUE(post->IsProcessing());
  // Sending alone does not end the process. The icon comes back only when the upload is answered.
  SocialSdk::Instance().AnswerGraph("me/photos", Result(R"({"id":"1"})"));
  EXPECT_FALSE(post->IsProcessing());
  EXPECT_TRUE(icon->activeSelf());
}

TEST_F(SocialPostTest, WithoutThePublishPermissionItAsksAndARefusalUploadsNothing) {
  FacebookManager::Instance().FBLogin(nullptr);
  SocialSdk::Instance().AnswerLogin(Result("{}"));
  post->ShareScreenshot();
  StepFrames(1);
  post->ShareProgress("status");
  // The share stops at the permission request. This is an ASSERT because the answer below needs a
  // pending login.
  ASSERT_EQ(SocialSdk::Instance().PendingLogins(), 1u);
  EXPECT_EQ(SocialSdk::Instance().LastRequestedPermissions(), std::vector<std::string>{"publish_actions"});
  SocialSdk::Instance().AnswerLogin(std::make_shared<SocialResult>(SocialResult{"", true, "{}"}));  // refused
  // Two seconds is well past the one-second delay, so an upload that was merely late would show up
  // here.
  StepSeconds(2);
  EXPECT_EQ(Uploads(), 0u);
  EXPECT_FALSE(post->IsProcessing());
  EXPECT_TRUE(icon->activeSelf());

  // Granted this time: the share goes on.
  post->ShareScreenshot();
  // The refusal ended the process, so the share starts over with a new capture.
  StepFrames(1);
  post->ShareProgress("status");
  SocialSdk::Instance().AnswerLogin(Result("{}"));
  StepSeconds(1.1);
  EXPECT_EQ(Uploads(), 1u);
}

TEST_F(SocialPostTest, CancelReturnsToIdleAndKeepsTheCapturedBytes) {
  post->ShareScreenshot();
  StepFrames(1);
  post->SendCancel();
  EXPECT_FALSE(post->IsProcessing());
  EXPECT_TRUE(icon->activeSelf());
  // The bytes of the first capture outlive the cancel.
  EXPECT_EQ(post->ScreenShot(), (std::vector<uint8_t>{0x89, 'P', 1}));

  // A cancel before the capture ran: nothing is captured.
  post->ShareScreenshot();
  // ShareScreenshot leaves the capture to a later frame, so a cancel before the next step comes in
  // time. The count of 1 below is from the first half of the test.
  post->SendCancel();
  StepFrames(1);
  EXPECT_EQ(captures, 1);
  EXPECT_TRUE(icon->activeSelf());
}

TEST_F(SocialPostTest, AFailedCaptureEndsTheProcess) {
  // This replaces the fixture's capture with one that returns an empty optional, which stands for
  // failure. The process must end by itself, with no cancel or answer from the test.
  FacebookManager::GetSeams().captureScreenPng = [] { return std::optional<std::vector<uint8_t>>(); };
  post->ShareScreenshot();
  StepFrames(1);
  EXPECT_FALSE(post->IsProcessing());
  EXPECT_TRUE(icon->activeSelf());
}

TEST_F(SocialPostTest, TextAreaShowsItsTextWithTheAnimationAndHidesAtItsEnd) {
  platform::GameObject* holder = engine().CreateObject("text area");
  auto* animator = holder->AddComponent<platform::UIAnimator>();
  // The clip lasts 0.5 s, so the 0.6 s stepped below runs past its end.
  animator->AddClip(TextArea::kShowClip, 0.5f);
  auto* label = engine().CreateObject("label")->AddComponent<platform::UILabel>();
  auto* area = holder->AddComponent<TextArea>();
  // The label sits on an object of its own, so hiding it leaves the holder with the animator
  // active.
  area->lable = label;
  StepFrames(1);
  EXPECT_FALSE(label->gameObject().activeSelf());  // hidden from the start

  area->Show("Shared!");
  EXPECT_EQ(label->text(), "Shared!");
  EXPECT_TRUE(label->gameObject().activeSelf());
  EXPECT_EQ(animator->currentClip(), TextArea::kShowClip);
  StepSeconds(0.6);
  EXPECT_FALSE(label->gameObject().activeSelf());  // the animation's end hid it

  area->Show("Again");
  // Hide works at once, with the clip still running and no frame stepped.
  area->Hide();
  EXPECT_FALSE(label->gameObject().activeSelf());
}

}  // namespace
}  // namespace tilefall
