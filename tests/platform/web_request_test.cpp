/*
 * Sends requests through WebClient, mostly to a local HTTP server, and checks how each one ends.
 * Get and Post return a request object at once, and its outcome arrives as frames are stepped, so
 * a test starts its requests, steps until they are done and then reads error, text and progress.
 * Failures are reported in the error text, which is empty on success. The client is one shared
 * instance, and resetting the world ends whatever it still has in flight.
 */
#include "platform/web/web_request.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/web/internet_reachability.h"
#include "support/local_http_server.h"
#include "support/step_until.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::WebClient;
using platform::WebRequest;

// The test framework builds a new fixture object for each test, so the paths served in one test
// are unknown to the next.
class WebRequestTest : public testing::WorldTest {
 protected:
  // Steps frames until the request is done; the server's own pacing is the only wait.
  void StepUntilDone(const WebRequest& request) {
    testing::StepUntil([&] { return request.isDone(); });
  }
  testing::LocalHttpServer server;
};

TEST_F(WebRequestTest, AnswersArriveBetweenFramesWithTheirBodyOrError) {
  server.Serve("/song.mp3", std::string(5000, 'a'));
  server.Serve("/gone", "nothing here", 404);
  auto ok = WebClient::Instance().Get(server.Url("/song.mp3"));
  auto missing = WebClient::Instance().Get(server.Url("/gone"));
  EXPECT_FALSE(ok->isDone());  // nothing happens before a frame
  // Both requests advance on the same frames, so the order of these waits does not matter: if the
  // second has finished already, its wait ends at once.
  StepUntilDone(*ok);
  StepUntilDone(*missing);

  EXPECT_EQ(ok->error(), "");
  EXPECT_EQ(ok->text(), std::string(5000, 'a'));
  EXPECT_EQ(ok->responseCode(), 200);
  EXPECT_FLOAT_EQ(ok->downloadProgress(), 1.0f);
  // For an HTTP failure the error is the status line, and the body the server sent, "nothing
  // here", is withheld from text().
  EXPECT_EQ(missing->error(), "HTTP/1.1 404 Not Found");
  EXPECT_EQ(missing->text(), "");
  EXPECT_EQ(WebClient::Instance().ActiveCount(), 0u);
}

TEST_F(WebRequestTest, MultipartPostCarriesFieldsFilesAndHeaders) {
  server.ServePost("/upload", R"({"id":"9"})");
  server.Serve("/me", "{}");
  platform::WebForm form;
  form.fields.push_back({"message", "Hello \xC3\xA9"});
  // The length must be given: the ninth byte is a zero, and without the 11 the string would stop
  // after 8 bytes. The comparison below then proves that zero and non-ASCII bytes survive the
  // upload.
  const std::string png("\x89PNG\r\n\x1a\n\0\x01\xff", 11);
  form.files.push_back({"image", "shot.png", "image/png", png});
  auto post = WebClient::Instance().Post(server.Url("/upload"), form, {"Authorization: Bearer abc"});
  auto get = WebClient::Instance().Get(server.Url("/me"), {"X-Test: 1"});
  StepUntilDone(*post);
  StepUntilDone(*get);
  EXPECT_EQ(post->error(), "");
  EXPECT_EQ(post->text(), R"({"id":"9"})");
  const auto posted = server.LastPost("/upload");
  EXPECT_EQ(posted.fields.at("message"), "Hello \xC3\xA9");
  EXPECT_EQ(posted.files.at("image"), std::make_pair(std::string("shot.png"), png));
  EXPECT_EQ(posted.headers.at("Authorization"), "Bearer abc");
  EXPECT_EQ(server.LastHeaders("/me").at("X-Test"), "1");

  // A POST to a path that only answers GET is an HTTP error; a file address is refused.
  auto wrong = WebClient::Instance().Post(server.Url("/me"), form);
  // Get does read file addresses, as a later test shows; the refusal here belongs to Post.
  auto local = WebClient::Instance().Post("file:///etc/hostname", form);
  StepUntilDone(*wrong);
  StepUntilDone(*local);
  EXPECT_NE(wrong->error(), "");
  EXPECT_EQ(local->error(), "Unsupported address");
}

TEST_F(WebRequestTest, ProgressGrowsWhileASlowAnswerArrives) {
  server.ServeSlowly("/slow", std::string(4000, 'b'), 1000, 60);
  auto request = WebClient::Instance().Get(server.Url("/slow"));
  float seenBetween = 0;
  testing::StepUntil([&] {
    // Keeps the last progress seen before completion. If progress jumped from 0 straight to done,
    // seenBetween would stay 0 and the lower bound below would fail.
    if (!request->isDone() && request->downloadProgress() > 0) seenBetween = request->downloadProgress();
    return request->isDone();
  });
  EXPECT_GT(seenBetween, 0.2f);
  EXPECT_LT(seenBetween, 1.0f);
  EXPECT_EQ(request->text().size(), 4000u);
}

TEST_F(WebRequestTest, LocalFilesOtherSchemesRefusedAddressesAndLimits) {
  const std::string path = dataDir() + "/copy.bin";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the request reads it.
  std::ofstream(path, std::ios::binary) << "local bytes";
  server.Serve("/big", std::string(3000, 'c'));
  WebClient::Instance().SetMaxResponseBytes(1000);

  auto local = WebClient::Instance().Get("file://" + path);
  auto absent = WebClient::Instance().Get("file://" + dataDir() + "/none");
  auto ftp = WebClient::Instance().Get("ftp://127.0.0.1/x");
  auto big = WebClient::Instance().Get(server.Url("/big"));
  auto refused = WebClient::Instance().Get("http://127.0.0.1:1/");
  // All five are already started, so these waits overlap. The raw pointers only borrow; the local
  // handles keep the requests alive for the checks below.
  for (auto* r : {local.get(), absent.get(), ftp.get(), big.get(), refused.get()}) StepUntilDone(*r);

  EXPECT_EQ(local->text(), "local bytes");
  EXPECT_EQ(local->error(), "");
  EXPECT_EQ(absent->error(), "Cannot read file://" + dataDir() + "/none");
  EXPECT_EQ(ftp->error(), "Unsupported address");
  // The 3000-byte body passes the limit of 1000 set above. The request then fails as a whole, with
  // an empty text instead of the first 1000 bytes.
  EXPECT_EQ(big->error(), "Response too large (over 1000 bytes)");
  EXPECT_EQ(big->text(), "");
  EXPECT_FALSE(refused->error().empty());
}

TEST_F(WebRequestTest, AnAbortedOrResetRequestEndsWithoutWaitingForTheServer) {
  server.ServeStalling("/stall", 100);
  auto aborted = WebClient::Instance().Get(server.Url("/stall"));
  auto dropped = WebClient::Instance().Get(server.Url("/stall"));
  // A fixed number of frames, since waiting for completion would mean waiting for the stalled
  // server.
  StepFrames(3);
  aborted->Abort();
  // Abort takes effect on the request at once, with no frame in between. The client's count is
  // read only after one more frame, when just the second request is left.
  EXPECT_TRUE(aborted->isDone());
  EXPECT_EQ(aborted->error(), "Request aborted");
  StepFrames(1);
  EXPECT_EQ(WebClient::Instance().ActiveCount(), 1u);
  platform::Engine::ResetWorld();
  // The handle stays readable after the reset, so code still holding a request sees it finished
  // with an error rather than pending forever.
  EXPECT_TRUE(dropped->isDone());
  EXPECT_EQ(dropped->error(), "Request aborted");
}

TEST_F(WebRequestTest, ReachabilityCanBeFixedForAWorld) {
  platform::SetInternetReachability(platform::NetworkReachability::NotReachable);
  EXPECT_EQ(platform::InternetReachability(), platform::NetworkReachability::NotReachable);
  // The reset drops the fixed value, so the environment variable decides from here on. The
  // "online" check proves it: a value still fixed at NotReachable would pass the "offline" one as
  // well.
  platform::Engine::ResetWorld();
  setenv("TILEFALL_NETWORK", "offline", 1);
  EXPECT_EQ(platform::InternetReachability(), platform::NetworkReachability::NotReachable);
  setenv("TILEFALL_NETWORK", "online", 1);
  EXPECT_EQ(platform::InternetReachability(), platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  // The environment belongs to the whole process, so a variable left set would reach later tests.
  unsetenv("TILEFALL_NETWORK");
}

}  // namespace
}  // namespace tilefall
