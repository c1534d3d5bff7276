/*
 * Runs downloads against a local HTTP server and checks which answers finish, which fail and with
 * what reason, and what stays in the local cache. Callbacks write each request's result into an
 * Outcome while the test steps frames until it has ended. The cache is a database keyed by address
 * plus a file per entry, so the tests look at both, and use the server's request count to tell a
 * kept copy from a new fetch.
 */
#include "content/asset_downloader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "core/files/file_utilities.h"
#include "platform/web/web_request.h"
#include "support/local_http_server.h"
#include "support/raw_http_answer.h"
#include "support/step_until.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

// Records what the callbacks of one request reported. They hold it by reference, so it must live
// until the request has ended; an empty failure text stands for no failure.
struct Outcome {
  bool finished = false;
  std::string body;
  std::string failure;
  int progressCalls = 0;
  float lastProgress = -1;
  double progressAt = -1;  // game time of the last check that saw more bytes
  bool ended() const { return finished || !failure.empty(); }
};

class AssetDownloaderTest : public testing::WorldTest {
 protected:
  AssetDownloader::Progress ProgressOf(Outcome& o) {
    return [this, &o](float fraction) {
      ++o.progressCalls;
      // A repeated fraction does not count as progress, nor does 0: for 0, 0.1, 0.1, 0.2 the time
      // is taken at the first 0.1 and at 0.2. The comparison must come before lastProgress is
      // overwritten.
      if (fraction > std::max(0.0f, o.lastProgress)) o.progressAt = engine().Time().realtimeSinceStartup;
      o.lastProgress = fraction;
    };
  }
  AssetDownloader::Fail FailOf(Outcome& o) {
    return [&o](const std::string& m) { o.failure = m; };
  }
  AssetDownloader::Finished FinishedOf(Outcome& o) {
    return [&o](const platform::WebRequest& r) {
      o.finished = true;
      o.body = r.text();
    };
  }
  void Cache(const std::string& url, int32_t version, Outcome& o, double timeout = 15) {
    AssetDownloader::Instance().DownloadAndCacheAsset(url, version, ProgressOf(o), FailOf(o), FinishedOf(o), timeout);
  }
  // Frames of `dt` game seconds while the server answers.
  void StepUntil(const std::function<bool()>& done, double dt = 0.05) { testing::StepUntil(done, dt); }
  std::string Url(const std::string& path) { return server.Url(path); }
  testing::LocalHttpServer server;
};

TEST_F(AssetDownloaderTest, ASecondRequestOfTheSameVersionIsServedFromTheLocalCopy) {
  server.Serve("/lang.csv", "key,en\nhello,Hello\n");
  Outcome first, second;
  Cache(Url("/lang.csv"), 3, first);
  StepUntil([&] { return first.ended(); });
  ASSERT_TRUE(first.finished) << first.failure;
  EXPECT_GT(first.progressCalls, 0);
  EXPECT_EQ(first.lastProgress, 1.0f);

  // The database survives the process: a new world reads it back from its file.
  platform::Engine::ResetWorld();
  // The downloader object is gone with the old world, so what the next request finds must come
  // from disk.
  EXPECT_FALSE(AssetDownloader::isInitialized());
  Cache(Url("/lang.csv"), 3, second);
  StepUntil([&] { return second.ended(); });
  EXPECT_TRUE(second.finished);
  EXPECT_EQ(second.body, "key,en\nhello,Hello\n");
  EXPECT_EQ(server.RequestCount("/lang.csv"), 1);

  const auto& item = AssetDownloader::db().assets.at(Url("/lang.csv"));
  EXPECT_EQ(item.version, 3);
  EXPECT_EQ(item.localPath, FileUtilities::GetWritablePath(AssetDownloader::LocalFileName(Url("/lang.csv"))));
  EXPECT_EQ(item.dateCreated.size(), 20u);
}

TEST_F(AssetDownloaderTest, AHigherVersionReplacesTheOldCopy) {
  server.Serve("/levels", "v-any");
  Outcome first, second;
  Cache(Url("/levels"), 1, first);
  StepUntil([&] { return first.ended(); });
  const std::string oldPath = AssetDownloader::db().assets.at(Url("/levels")).localPath;
  std::filesystem::remove(oldPath);
  std::ofstream(oldPath) << "stale";

  // No frame is stepped between this call and the next check, so the old copy must be deleted
  // within the call itself, not when the new download ends.
  Cache(Url("/levels"), 2, second);
  EXPECT_FALSE(std::filesystem::exists(oldPath));  // deleted as soon as the new version is asked for
  StepUntil([&] { return second.ended(); });
  ASSERT_TRUE(second.finished);
  EXPECT_EQ(server.RequestCount("/levels"), 2);
  ASSERT_EQ(AssetDownloader::db().assets.size(), 1u);
  EXPECT_EQ(AssetDownloader::db().assets.at(Url("/levels")).version, 2);
}

TEST_F(AssetDownloaderTest, TheTimeOutCountsTimeWithoutProgressOnly) {
  // 8 pieces 40 ms apart (real time); each frame is 0.1 s of game time, so the whole
  // answer takes several time-outs of 0.5 s while never pausing for one.
  server.ServeSlowly("/slow", std::string(8000, 's'), 1000, 40);
  server.ServeStalling("/stall", 1000, 10);
  Outcome slow, stalled;
  Cache(Url("/slow"), 0, slow, 0.5);
  Cache(Url("/stall"), 0, stalled, 0.5);
  const double start = engine().Time().realtimeSinceStartup;
  // Negative means not failed yet. The time is noted at the first check that sees the failure,
  // because the loop runs on until the slow download has ended too.
  double failedAt = -1;
  StepUntil([&] {
    if (!stalled.failure.empty() && failedAt < 0) failedAt = engine().Time().realtimeSinceStartup;
    return slow.ended() && stalled.ended();
  }, 0.02);
  // Counted from the stalled answer's last bytes: on a busy machine the server's
  // first bytes may come some frames after the start.
  ASSERT_GE(failedAt, 0);
  // progressAt is -1 if no bytes were seen, and the start then counts instead. With a start at
  // 10.0, last bytes at 10.2 and the failure at 10.8, the wait is 0.6.
  failedAt -= std::max(start, stalled.progressAt);
  EXPECT_TRUE(slow.finished) << slow.failure;
  EXPECT_EQ(slow.body.size(), 8000u);
  EXPECT_EQ(stalled.failure, "Request timed out");
  EXPECT_GE(failedAt, 0.5);
  // The bound allows one waitWhenCheckProgress beyond the time-out, plus 0.03 to cover a frame of
  // 0.02.
  EXPECT_LE(failedAt, 0.5 + AssetDownloader::waitWhenCheckProgress + 0.03);
  // A stalled download leaves no file and no entry.
  EXPECT_EQ(AssetDownloader::db().assets.count(Url("/stall")), 0u);
  EXPECT_FALSE(FileUtilities::IsFileExist(AssetDownloader::LocalFileName(Url("/stall"))));
}

TEST_F(AssetDownloaderTest, ServerErrorsAndDownloadsWithoutFinishedAreNotCached) {
  server.Serve("/broken", "oops", 500);
  server.Serve("/icon.png", "png");
  Outcome broken, plain, noFinished;
  Cache(Url("/broken"), 0, broken);
  // No finished callback is given, so nothing reports this request's success; the loop below
  // watches the server's request count instead.
  AssetDownloader::Instance().DownloadAndCacheAsset(Url("/icon.png"), 0, nullptr, FailOf(noFinished), nullptr);
  AssetDownloader::Instance().DownloadAsset(Url("/icon.png"), nullptr, FailOf(plain), FinishedOf(plain));
  StepUntil([&] { return broken.ended() && plain.ended() && server.RequestCount("/icon.png") == 2; });
  // A count of 2 says that the requests reached the server, not that the answers were handled; a
  // few more frames let a late failure or a wrongly kept file show.
  StepFrames(5);
  EXPECT_EQ(broken.failure, "HTTP/1.1 500 Internal Server Error");
  EXPECT_EQ(plain.body, "png");
  EXPECT_TRUE(noFinished.failure.empty());
  EXPECT_TRUE(AssetDownloader::db().assets.empty());
  EXPECT_FALSE(FileUtilities::IsFileExist(AssetDownloader::DB_FILE));
}

// Answers that are not the file: each fails the cached and the plain download
// with its reason, and leaves neither a file nor an entry behind.
TEST_F(AssetDownloaderTest, OnlyAWholeNonEmptySuccessfulAnswerIsADownload) {
  const std::string page = "<html><body><h1>Not Found</h1></body></html>";
  server.ServeWith("/missing.csv", page, 404, "text/html");
  server.ServeWith("/broken.csv", page, 500, "text/html");
  server.ServeWith("/moved.csv", page, 302, "text/html");  // a redirect with nowhere to go
  server.Serve("/empty.csv", "");
  server.ServeCutShort("/short.csv", 1000, 100);
  // 1 << 20 is 1048576 bytes of padding in one header, about ten times the 102400 named in the
  // expected reason.
  server.ServeWith("/padded.csv", "key,en\n", 200, "text/csv", "X-Padding", std::string(1 << 20, 'p'));
  server.ServeWith("/song.mp3", page, 200, "text/html");  // an error page sent as a success
  // Announces 5 bytes but sends 19, so the answer is written out by hand.
  const testing::RawHttpAnswer overlong("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nkey,en\nhello,Hello\n");
  const std::string folder = dataDir() + "/a-folder";
  std::filesystem::create_directory(folder);
  struct Case {
    const char* name;
    std::string url;
    const char* failure;  // a part of the reason given
  };
  const Case cases[] = {
      {"an HTML error page (404)", Url("/missing.csv"), "HTTP/1.1 404 Not Found"},
      {"an HTML error page (500)", Url("/broken.csv"), "HTTP/1.1 500 Internal Server Error"},
      {"a redirect without a target", Url("/moved.csv"), "HTTP 302 is not a successful answer"},
      {"an empty 200", Url("/empty.csv"), "The answer is empty"},
      {"a body shorter than its Content-Length", Url("/short.csv"), "partial file"},
      {"a body longer than its Content-Length", overlong.Url("/table.csv"), "Response longer than the 5 bytes announced"},
      {"a header of 1 MiB", Url("/padded.csv"), "Response headers too large (over 102400 bytes)"},
      {"a folder", "file://" + folder, "not a file"},
      {"song audio that does not decode", Url("/song.mp3"), "The answer is not song audio: not a known audio format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome cached, plain;
    Cache(c.url, 1, cached);
    // The plain download runs beside the cached one on the same address, so both paths must reject
    // the answer.
    AssetDownloader::Instance().DownloadAsset(c.url, nullptr, FailOf(plain), FinishedOf(plain));
    StepUntil([&] { return cached.ended() && plain.ended(); });
    EXPECT_FALSE(cached.finished);
    EXPECT_FALSE(plain.finished);
    EXPECT_LT(cached.lastProgress, 1.0f);  // a failure never reads as all of it arrived
    EXPECT_NE(cached.failure.find(c.failure), std::string::npos) << cached.failure;
    EXPECT_NE(plain.failure.find(c.failure), std::string::npos) << plain.failure;
    EXPECT_EQ(AssetDownloader::db().assets.count(c.url), 0u);
    EXPECT_FALSE(FileUtilities::IsFileExist(AssetDownloader::LocalFileName(c.url)));
  }
  EXPECT_FALSE(FileUtilities::IsFileExist(AssetDownloader::DB_FILE));
}

TEST_F(AssetDownloaderTest, SongAudioThatDecodesIsKept) {
  // TILEFALL_ASSETS must be set to the folder that holds the audio. Binary mode keeps the MP3
  // bytes as they are.
  std::ifstream packed(std::string(std::getenv("TILEFALL_ASSETS")) + "/audio/twinkle.mp3", std::ios::binary);
  const std::string mp3(std::istreambuf_iterator<char>(packed), {});
  ASSERT_FALSE(mp3.empty());
  server.Serve("/twinkle.mp3", mp3);
  Outcome o;
  Cache(Url("/twinkle.mp3"), 1, o);
  StepUntil([&] { return o.ended(); });
  ASSERT_TRUE(o.finished) << o.failure;
  EXPECT_EQ(o.body.size(), mp3.size());
  EXPECT_EQ(AssetDownloader::db().assets.count(Url("/twinkle.mp3")), 1u);
}

// A copy kept before these checks (an empty file) is dropped and fetched anew,
// rather than served as a failure for ever.
TEST_F(AssetDownloaderTest, AKeptCopyThatNoLongerPassesIsFetchedAgain) {
  server.Serve("/table.csv", "key,en\n");
  Outcome first, second;
  Cache(Url("/table.csv"), 1, first);
  StepUntil([&] { return first.ended(); });
  ASSERT_TRUE(first.finished) << first.failure;
  const std::string path = AssetDownloader::db().assets.at(Url("/table.csv")).localPath;
  // Empties the file but leaves the database entry, so the version still matches and only the
  // content can tell that the copy is bad.
  std::ofstream(path, std::ios::trunc).close();

  Cache(Url("/table.csv"), 1, second);
  StepUntil([&] { return second.ended(); });
  ASSERT_TRUE(second.finished) << second.failure;
  EXPECT_EQ(second.body, "key,en\n");
  EXPECT_EQ(server.RequestCount("/table.csv"), 2);
  EXPECT_EQ(std::filesystem::file_size(path), 7u);
}

TEST_F(AssetDownloaderTest, AnUnreadableDatabaseIsKeptAsideAndTheCacheStartsEmpty) {
  ASSERT_TRUE(FileUtilities::SaveFile(std::string("not a database"), AssetDownloader::DB_FILE));
  // The first db() call loads the file and sets it aside, so it must come before the folder is
  // searched.
  EXPECT_TRUE(AssetDownloader::db().assets.empty());
  bool keptAside = false;
  // rfind with position 0 can match only at the start of the name, so this asks whether it begins
  // with the prefix; what follows may vary.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir()))
    keptAside |= entry.path().filename().string().rfind(std::string(AssetDownloader::DB_FILE) + ".unreadable-", 0) == 0;
  EXPECT_TRUE(keptAside);
}

TEST(AssetDownloaderNames, FileNamesComeFromTheAddressHashOnly) {
  struct Case {
    const char* url;
    const char* last;
  };
  // The result runs from the last slash on and includes it: a trailing slash leaves just "/", and
  // an address without one comes back whole.
  for (const Case& c : {Case{"", ""}, Case{"http://h/a/b.mp3", "/b.mp3"}, Case{"noslash", "noslash"},
                        Case{"http://h/dir/", "/"}}) {
    EXPECT_EQ(AssetDownloader::ExtractFileNameFromURL(c.url), c.last) << c.url;
  }
  // Digits and minus signs cannot form a path, so the ../ parts of the address do not steer where
  // the file lands. The name must also repeat for the same address, or a kept copy would not be
  // found again.
  const std::string name = AssetDownloader::LocalFileName("http://h/../../etc/passwd%2e");
  EXPECT_EQ(name.find_first_not_of("-0123456789"), std::string::npos) << name;
  EXPECT_EQ(name, AssetDownloader::LocalFileName("http://h/../../etc/passwd%2e"));
  EXPECT_NE(name, AssetDownloader::LocalFileName("http://h/other"));
}

}  // namespace
}  // namespace tilefall
