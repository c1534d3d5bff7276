/*
 * Drives FacebookManager against a scripted SocialSdk, which holds login and graph requests until
 * a test answers them. A typical test starts a request, feeds a SocialResult back, then checks the
 * callback codes, log lines and the manager's stored profile, friends or permission state.
 * Initialisation has to complete before a login is accepted, and a successful login leads to a
 * profile request. Work that depends on time or the message bus needs frames stepped before its
 * effect is checked.
 */
#include "services/social/facebook_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/messaging/message_bus.h"
#include "platform/debug.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::LogCapture;

// The raw text comes first here because most answers need nothing else, while SocialResult itself
// is filled in the order error, cancelled, raw. Swapping the two strings would still compile.
SocialResultPtr Result(std::string raw, std::string error = "", bool cancelled = false) {
  return std::make_shared<SocialResult>(SocialResult{std::move(error), cancelled, std::move(raw)});
}

class FacebookManagerTest : public testing::WorldTest {
 protected:
  FacebookManager& fb() { return FacebookManager::Instance(); }
  SocialSdk& sdk() { return SocialSdk::Instance(); }
  // Initialises and logs in with the read permissions; the profile request stays pending.
  void LogIn() {
    fb().Init();
    fb().FBLogin(nullptr);
    // A failed ASSERT leaves only this helper, not the calling test, which would carry on without
    // a login.
    ASSERT_TRUE(sdk().AnswerLogin(Result(R"({"access_token":"t"})")));
  }
};

TEST_F(FacebookManagerTest, InitActivatesTheAppAndRunsTheInitCallbackOnce) {
  // Holding back completion exposes the state between Init and its answer, where neither the login
  // check nor the callback may fire yet.
  sdk().SetCompleteInitAtOnce(false);
  int ready = 0;
  fb().onSuccedInitFB = [&] { ++ready; };
  fb().Init();
  EXPECT_FALSE(fb().IsLogin());  // not before initialisation completes
  EXPECT_EQ(ready, 0);
  sdk().CompleteInit();
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(sdk().Activations(), 1);
  // The callback counter stays at 1 while activations go from 1 to 2, so a repeated Init is
  // harmless to whoever waits on the callback.
  fb().Init();  // already initialised: only activation
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(sdk().Activations(), 2);
}

TEST_F(FacebookManagerTest, LoginBeforeInitialisationDoesNothing) {
  sdk().SetCompleteInitAtOnce(false);
  fb().Init();
  int calls = 0;
  fb().FBLogin([&](const CallbackFromFacebook&) { ++calls; });
  // The request is dropped rather than queued: the sdk never sees it and the callback isn't
  // called, not even with an error code.
  EXPECT_EQ(sdk().PendingLogins(), 0u);
  EXPECT_EQ(calls, 0);
}

TEST_F(FacebookManagerTest, LoginAnswersMapToResultCodes) {
  struct Case {
    const char* label;
    SocialResultPtr answer;
    int code;
    const char* logLine;  // nullptr: none expected
    bool profileRequested;
  };
  // Each row is a different way for a login to end. The error row has non-empty raw text and still
  // yields -102, so raw text alone doesn't make a success. Only the last row, with text and no
  // error or cancellation, gives 1 and goes on to ask for the profile.
  const std::vector<Case> cases = {
      {"no result", nullptr, -101, "#101 Null Response", false},
      {"error", Result("{}", "bad token"), -102, "#102 Error Response: bad token", false},
      {"cancelled", Result("{\"cancelled\":true}", "", true), -100, "#100 Cancelled Response: {\"cancelled\":true}",
       false},
      {"empty", Result(""), -1, nullptr, false},
      {"success", Result("{\"ok\":1}"), 1, nullptr, true},
  };
  fb().Init();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LogCapture log;
    std::vector<int> codes;
    // Requests pile up in the sdk across the rows, so growth is measured from here instead of
    // expecting a fixed total.
    const size_t graphBefore = sdk().GraphRequests().size();
    fb().FBLogin([&](const CallbackFromFacebook& r) { codes.push_back(r.result_code); });
    EXPECT_EQ(sdk().LastRequestedPermissions(), FacebookManager::kReadPermissions);
    ASSERT_TRUE(sdk().AnswerLogin(c.answer));
    // Comparing with a one-element list also proves that the callback ran exactly once.
    EXPECT_EQ(codes, std::vector<int>{c.code});
    if (c.logLine) {
      EXPECT_TRUE(log.Contains(c.logLine));
    }
    const bool requested = sdk().GraphRequests().size() > graphBefore;
    EXPECT_EQ(requested, c.profileRequested);
    if (requested) {
      EXPECT_EQ(sdk().GraphRequests().back().path, "/me?fields=name,picture,email,cover");
    }
  }
  EXPECT_TRUE(fb().IsLogin());
}

TEST_F(FacebookManagerTest, ProfileAnswerSetsOnlyTheFieldsItCarries) {
  int told = 0;
  FacebookManager::GetSeams().onUserInfoReceived = [&] { ++told; };
  LogIn();
  // Answers the request that LogIn left pending. An answer with just an email is enough to make
  // the user info available, and the missing name and picture stay unset instead of becoming empty
  // strings.
  ASSERT_TRUE(sdk().AnswerGraph("/me?fields=name,picture,email,cover", Result(R"({"email":"a@b.c"})")));
  EXPECT_TRUE(fb().IsUserInfoAvailable());
  EXPECT_EQ(fb().UserEmail(), std::optional<std::string>("a@b.c"));
  EXPECT_FALSE(fb().UserDisplayName().has_value());
  EXPECT_FALSE(fb().AvatarURL().has_value());
  EXPECT_EQ(told, 1);
  // The id matches the access token's; the answer above carries none.
  EXPECT_EQ(fb().UserID(), sdk().CurrentAccessToken()->userId);

  std::optional<std::string> seen;
  // Asks for the profile again with a callback of its own, which receives the unparsed answer
  // text.
  fb().InitProfileInfo([&](SocialResultPtr r) { seen = r ? r->rawResult : "null"; });
  const std::string full =
      R"({"name":"Ann","picture":{"data":{"url":"http://p/1.png"}},"cover":{"source":"http://c/2.png"}})";
  sdk().AnswerGraph("/me?fields=name,picture,email,cover", Result(full));
  EXPECT_EQ(fb().UserDisplayName(), std::optional<std::string>("Ann"));
  EXPECT_EQ(fb().AvatarURL(), std::optional<std::string>("http://p/1.png"));
  EXPECT_EQ(fb().CoverURL(), std::optional<std::string>("http://c/2.png"));
  // The second answer has no email, so the address from the first must survive: fields are merged,
  // not reset.
  EXPECT_EQ(fb().UserEmail(), std::optional<std::string>("a@b.c"));
  EXPECT_EQ(seen, full);
}

TEST_F(FacebookManagerTest, ProfileAnswerThatIsNotAnObjectIsIgnored) {
  LogIn();
  LogCapture log;
  // The text is a truncated array, so it neither parses nor is an object. The login itself
  // succeeded, yet the user id stays empty too.
  sdk().AnswerGraph("/me?fields=name,picture,email,cover", Result("[1,2"));
  EXPECT_FALSE(fb().IsUserInfoAvailable());
  EXPECT_EQ(fb().UserID(), "");
  EXPECT_TRUE(log.Contains("Social profile answer is not a JSON object"));
}

TEST_F(FacebookManagerTest, FriendsAnswerKeepsIdsInOrderAndAlwaysAnnounces) {
  MessageBus::Instance().Initialize();
  int announced = 0;
  MessageBus::Instance().Subscribe(MessageBusType::FriendsLoaded,
                                   MessageHandler(this, 1, [&](const Message&) { ++announced; }));
  struct Case {
    const char* label;
    SocialResultPtr answer;
    std::optional<std::vector<std::string>> friends;
    const char* errorLine;
  };
  // An error or a cancellation leaves no list at all, while a malformed answer leaves an empty
  // one. HasFriends is false for both, so only Friends() tells them apart. The cancelled row has
  // no error text, hence the bare "Error:".
  const std::vector<Case> cases = {
      {"three friends",
       Result(R"({"data":[{"id":"3","name":"C"},{"id":"1","name":"A"},{"id":"2","name":"B"}]})"),
       std::vector<std::string>{"3", "1", "2"}, nullptr},
      {"error", Result("", "expired"), std::nullopt, "Error:expired"},
      {"cancelled", Result("", "", true), std::nullopt, "Error:"},
      {"wrong shape", Result(R"({"data":[{"name":"no id"}]})"), std::vector<std::string>{}, nullptr},
      {"not json", Result("{oops"), std::vector<std::string>{}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LogCapture log;
    announced = 0;
    fb().LoadFriends();
    EXPECT_FALSE(fb().Friends().has_value());  // dropped until the answer arrives
    ASSERT_TRUE(sdk().AnswerGraph("me/friends?fields=id,name", c.answer));
    EXPECT_EQ(fb().Friends(), c.friends);
    EXPECT_EQ(fb().HasFriends(), c.friends && !c.friends->empty());
    if (c.errorLine) {
      EXPECT_TRUE(log.Contains(c.errorLine));
    }
    // The announcement is counted after two frames, and must come once per load whether or not the
    // answer was usable.
    StepFrames(2);
    EXPECT_EQ(announced, 1);
  }
  LogCapture log;
  fb().LoadFriends();
  sdk().AnswerGraph("me/friends?fields=id,name", Result("{oops"));
  // Matched as a substring, leaving the text after the colon open.
  EXPECT_TRUE(log.ContainsSubstring("Exception query friend facebook:"));
}

TEST_F(FacebookManagerTest, PublishPermissionIsReadFromTheToken) {
  LogCapture log;
  EXPECT_FALSE(fb().CheckHavePublishActionPermision());  // no token
  EXPECT_TRUE(log.Contains("Don't have publish_actions permission"));

  LogIn();
  // Being logged in with the read permissions isn't enough; the permission has to be requested
  // separately.
  EXPECT_FALSE(fb().CheckHavePublishActionPermision());
  std::vector<int> codes;
  fb().RequestPublishAction([&](const CallbackFromFacebook& r) { codes.push_back(r.result_code); });
  EXPECT_EQ(sdk().LastRequestedPermissions(), std::vector<std::string>{"publish_actions"});
  sdk().AnswerLogin(Result("{\"granted\":1}"));
  EXPECT_EQ(codes, std::vector<int>{1});
  EXPECT_TRUE(fb().CheckHavePublishActionPermision());

  // A live build answers no even though the permission was granted just above, and does so
  // silently. The log is cleared first because it still holds the line from the check without a
  // token.
  fb().SetBuildLive(true);
  log.Clear();
  EXPECT_FALSE(fb().CheckHavePublishActionPermision());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FacebookManagerTest, PublishAnswersMapToTheirOwnCodesAndGoToTheLatestReceiver) {
  fb().Init();
  std::vector<int> codes;
  fb().FBLogin([&](const CallbackFromFacebook& r) { codes.push_back(r.result_code); });
  // An empty login answer yields the first -1 and leaves this callback registered as the receiver
  // for what follows.
  sdk().AnswerLogin(Result(""));
  LogCapture log;
  fb().RequestPublishAction();  // no callback: the login receiver hears the answers
  sdk().AnswerLogin(nullptr);
  fb().RequestPublishAction();
  sdk().AnswerLogin(Result("{}", "denied"));
  fb().RequestPublishAction();
  sdk().AnswerLogin(Result(""));
  // After the login's -1, the null answer gives -103, the error -104 and the empty one -1 again.
  // The publish codes differ from the login's -101 and -102, so a shared receiver can tell which
  // request failed.
  EXPECT_EQ(codes, (std::vector<int>{-1, -103, -104, -1}));
  EXPECT_TRUE(log.Contains("#103 Null Response"));
  EXPECT_TRUE(log.Contains("#104 Error Response: denied"));
  EXPECT_TRUE(log.Contains("Empty Response"));
}

TEST_F(FacebookManagerTest, PhotoUploadWaitsThenPostsTheImageAndReportsTheOutcome) {
  LogIn();
  std::vector<bool> outcomes;
  // The last argument is the delay in seconds: nothing is posted at 0.9 s, and the request is
  // there at 1.1 s.
  fb().ShareFeedWithScreenShot("My score", {0x89, 'P', 'N', 'G'}, [&](bool ok) { outcomes.push_back(ok); }, 1.0f);
  // The profile request from LogIn is already in the list, so the upload is checked as one more
  // than this.
  const size_t before = sdk().GraphRequests().size();
  StepSeconds(0.9);
  EXPECT_EQ(sdk().GraphRequests().size(), before);
  StepSeconds(0.2);
  ASSERT_EQ(sdk().GraphRequests().size(), before + 1);
  const SocialGraphRequest& post = sdk().GraphRequests().back();
  EXPECT_EQ(post.path, "me/photos");
  EXPECT_EQ(post.method, HttpMethod::POST);
  ASSERT_TRUE(post.form.has_value());
  EXPECT_EQ(post.form->fields.at("message"), "My score");
  ASSERT_EQ(post.form->files.size(), 1u);
  EXPECT_EQ(post.form->files[0].field, "image");
  EXPECT_EQ(post.form->files[0].fileName, "sonivex.png");
  EXPECT_EQ(post.form->files[0].bytes.size(), 4u);

  LogCapture log;
  sdk().AnswerGraph("me/photos", Result("{\"id\":\"9\"}"));
  EXPECT_TRUE(log.Contains("Upload Photo Result:{\"id\":\"9\"}"));
  // The answer is scripted before the request exists, so the second upload needs no AnswerGraph
  // call. Even with a zero delay, frames are stepped before the outcome is read.
  sdk().ScriptGraphAnswer("me/photos", Result("", "upload refused"));
  fb().ShareFeedWithScreenShot("again", {1}, [&](bool ok) { outcomes.push_back(ok); }, 0.0f);
  StepFrames(2);
  EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
}

TEST_F(FacebookManagerTest, LogoutEndsTheLogin) {
  LogIn();
  EXPECT_TRUE(fb().IsLogin());
  // Both the manager's view and the sdk's token must go; checking one alone could hide a stale
  // login.
  fb().FBLogout();
  EXPECT_FALSE(fb().IsLogin());
  EXPECT_FALSE(sdk().CurrentAccessToken().has_value());
}

}  // namespace
}  // namespace tilefall
