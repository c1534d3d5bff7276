// The social SDK stand-in connected to a Graph host: a real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/messaging/message_bus.h"
#include "platform/debug.h"
#include "services/social/facebook_manager.h"
#include "support/local_http_server.h"
#include "support/step_until.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::LogCapture;
using testing::StepUntil;

// Distinctive enough to search for: the first test looks for this text in the captured log and in
// the token's JSON, so it must not be a word either could contain anyway.
constexpr const char* kToken = "tok-7f3a-secret";

class SocialGraphHttpTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    server.Serve("/graph/oauth/access_token",
                 std::string(R"({"access_token":")") + kToken + R"(","user_id":"1234"})");
    // The base address ends in a slash here, while the failure test passes "/down" without one;
    // requests reach /graph/me and /down/oauth/access_token alike, so both forms are covered.
    SocialSdk::Instance().ConnectToGraphHost(server.Url("/graph/"));
  }
  FacebookManager& fb() { return FacebookManager::Instance(); }
  SocialSdk& sdk() { return SocialSdk::Instance(); }
  // Zero stands for "no answer yet", so the wait ends on success and failure alike, and only the
  // check after it demands 1. Routes that login itself triggers must be served before this is
  // called.
  void LogIn() {
    fb().Init();
    int code = 0;
    fb().FBLogin([&](const CallbackFromFacebook& answer) { code = answer.result_code; });
    StepUntil([&] { return code != 0; });
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    ASSERT_EQ(code, 1);
  }
  testing::LocalHttpServer server;
};

TEST_F(SocialGraphHttpTest, LoginThenProfileAndFriendsComeFromTheHost) {
  server.Serve("/graph/me", R"({"name":"Ana","email":"ana@example.org","picture":{"data":{"url":"http://p/1.png"}},
                               "cover":{"source":"http://p/c.png"}})");
  // The ids are deliberately out of numeric order: the comparison below expects 7, 3, 9, so
  // sorting the list would fail it.
  server.Serve("/graph/me/friends", R"({"data":[{"id":"7","name":"B"},{"id":"3","name":"C"},{"id":"9","name":"D"}]})");
  // Capturing starts before the login so that the token search at the end also covers what the
  // login and profile requests log.
  LogCapture log;
  LogIn();
  StepUntil([&] { return fb().IsUserInfoAvailable(); });  // the login starts the profile request
  EXPECT_EQ(fb().UserDisplayName(), "Ana");
  EXPECT_EQ(fb().UserEmail(), "ana@example.org");
  EXPECT_EQ(fb().AvatarURL(), "http://p/1.png");
  EXPECT_EQ(fb().CoverURL(), "http://p/c.png");
  EXPECT_EQ(fb().UserID(), "1234");
  EXPECT_EQ(server.LastHeaders("/graph/me").at("Authorization"), std::string("Bearer ") + kToken);

  int loaded = 0;
  MessageBus::Instance().Initialize();
  // LoadFriends takes no callback; this message is how the test learns that loading ended, so the
  // subscription comes before the call.
  MessageBus::Instance().Subscribe(MessageBusType::FriendsLoaded, MessageHandler(this, 1, [&](const Message&) { ++loaded; }));
  fb().LoadFriends();
  StepUntil([&] { return loaded > 0; });
  EXPECT_EQ(fb().Friends(), (std::vector<std::string>{"7", "3", "9"}));
  EXPECT_TRUE(fb().HasFriends());

  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(kToken), std::string::npos) << line.text;
  EXPECT_EQ(sdk().CurrentAccessToken()->ToJson().find(kToken), std::string::npos);
}

TEST_F(SocialGraphHttpTest, FailedHostAnswersAreNumberedFailures) {
  // A host that refuses the login: the SDK's error reaches the receiver as -102.
  server.Serve("/down/oauth/access_token", "down", 503);
  // A second kind of failure: the host does answer, but with a body that cannot be parsed.
  server.Serve("/down/me/friends", "not json");
  sdk().ConnectToGraphHost(server.Url("/down"));
  fb().Init();
  LogCapture log;
  int code = 0;
  fb().FBLogin([&](const CallbackFromFacebook& answer) { code = answer.result_code; });
  StepUntil([&] { return code != 0; });
  EXPECT_EQ(code, -102);
  EXPECT_TRUE(log.ContainsSubstring("#102 Error Response: HTTP/1.1 503"));

  int loaded = 0;
  MessageBus::Instance().Initialize();
  MessageBus::Instance().Subscribe(MessageBusType::FriendsLoaded, MessageHandler(this, 1, [&](const Message&) { ++loaded; }));
  fb().LoadFriends();
  StepUntil([&] { return loaded > 0; });
  // The message is sent once even though loading failed, so a listener is not left waiting;
  // HasFriends tells the two outcomes apart.
  EXPECT_EQ(loaded, 1);
  EXPECT_FALSE(fb().HasFriends());
}

TEST_F(SocialGraphHttpTest, ScreenUploadPostsThePngAndReportsTheOutcome) {
  server.ServePost("/graph/me/photos", R"({"id":"55","post_id":"1234_55"})");
  // The zero byte in the middle shows that the upload goes by length: treated as a C string, the
  // picture would end after four bytes.
  const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0, 1, 2};
  FacebookManager::GetSeams().captureScreenPng = [&] { return std::optional<std::vector<uint8_t>>(png); };
  LogIn();
  LogCapture log;
  std::vector<bool> outcomes;
  fb().StartRoutine(fb().ShareFeedWithScreenShotWait("Beat it!", [&](bool ok) { outcomes.push_back(ok); }, 0.5f));
  // Stops 0.1 s short of the 0.5 s delay passed above, when no upload may have been sent.
  StepSeconds(0.4);
  EXPECT_EQ(server.RequestCount("/graph/me/photos"), 0);
  StepUntil([&] { return !outcomes.empty(); });
  ASSERT_EQ(outcomes, std::vector<bool>{true});
  const auto posted = server.LastPost("/graph/me/photos");
  EXPECT_EQ(posted.fields.at("message"), "Beat it!");
  EXPECT_EQ(posted.files.at("image").first, "sonivex.png");
  EXPECT_EQ(posted.files.at("image").second, std::string(png.begin(), png.end()));
  EXPECT_TRUE(log.Contains(R"(Upload Photo Result:{"id":"55","post_id":"1234_55"})"));

  // A picture handed over is encoded first; an upload the host refuses reports false.
  server.ServePost("/refusing/me/photos", R"({"error":"no"})", 400);
  sdk().ConnectToGraphHost(server.Url("/refusing/"));
  // This encoder passes the pixel bytes through unchanged, so the one pixel {9, 8, 7} must arrive
  // as exactly those three bytes.
  FacebookManager::GetSeams().encodePng = [](const RgbImage& image) {
    return std::optional<std::vector<uint8_t>>(std::vector<uint8_t>(image.rgb.begin(), image.rgb.end()));
  };
  fb().StartRoutine(fb().ShareScreenRoutine(RgbImage{1, 1, {9, 8, 7}}, "again", [&](bool ok) { outcomes.push_back(ok); }));
  // The first upload's outcome is still in the list, so the refused one makes it two.
  StepUntil([&] { return outcomes.size() == 2; });
  EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
  EXPECT_EQ(server.LastPost("/refusing/me/photos").files.at("image").second, "\x09\x08\x07");

  // Without a way to capture the screen nothing is sent and the caller hears false.
  FacebookManager::GetSeams().captureScreenPng = nullptr;
  fb().StartRoutine(fb().TakeScreenshotToFeed("none", [&](bool ok) { outcomes.push_back(ok); }));
  // One frame is enough, as there is no host answer to wait for.
  StepFrames(1);
  EXPECT_EQ(outcomes, (std::vector<bool>{true, false, false}));
  // One request per host: the refused upload counts too, and a third would mean the last call had
  // sent something.
  EXPECT_EQ(server.RequestCount("/graph/me/photos") + server.RequestCount("/refusing/me/photos"), 2);
}

}  // namespace
}  // namespace tilefall
