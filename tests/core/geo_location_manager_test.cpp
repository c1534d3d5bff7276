// The geolocation request against a local HTTP server, on the manual clock: a
// good answer is kept; a slow, failed or unreadable one gives way to the kept or
// packed answer; neither the address nor the key ever reaches the log.
#include "core/geolocation/geo_location_manager.h"

#include <gtest/gtest.h>


#include "core/game_manager.h"
#include "platform/debug.h"
#include "platform/player_prefs.h"
#include "platform/web/internet_reachability.h"
#include "platform/web/web_request.h"
#include "support/local_http_server.h"
#include "support/packed_assets_overlay.h"
#include "support/step_until.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::LogCapture;
using platform::PlayerPrefs;

constexpr const char* kKey = "k3y-never-logged";
// Leaves out city, so the first test can see that a field missing from the answer stays unset and
// doesn't spoil the rest. The same text is compared whole with the kept value and with the log
// line.
constexpr const char* kAnswer = R"({"country":"Viet Nam","countryCode":"vn","lat":21.03,"status":"success"})";

class GeoLocationManagerTest : public testing::WorldTest {
 protected:
  // Reports a reachable network, because without one Initialize settles at once and sends no
  // request.
  void SetUp() override {
    WorldTest::SetUp();
    platform::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  }
  GeoLocationManager& geo() { return GeoLocationManager::Instance(); }
  // Points the request at the local server, as the configuration would.
  void Answer(const std::string& path) {
    // The key travels in the query string, so a log line that printed the request's address would
    // give away both things ExpectNoAddressOrKeyIn looks for. The tests set this before
    // Initialize, which starts the request.
    GameManager::Instance().GameConfigs().CHECK_GEO_IP_URL = server.Url(path) + "?pass=" + kKey;
  }
  // Frames of 0.1 s while the server answers, until loaded or `seconds` of
  // engine time have passed.
  void StepUntilLoaded(double seconds = 6) {
    // Reaching the limit is no failure here, so callers check IsLoaded themselves. The default of
    // 6 s leaves a second to spare after the 5 s request timeout.
    const double end = engine().Time().realtimeSinceStartup + seconds;
    testing::StepUntil([&] { return geo().IsLoaded() || engine().Time().realtimeSinceStartup >= end; }, 0.1);
  }
  // Searching for "/geoip" also catches the numbered paths such as "/geoip-0", since they share
  // that beginning.
  void ExpectNoAddressOrKeyIn(const LogCapture& log) {
    for (const auto& line : log.Lines()) {
      EXPECT_EQ(line.text.find(kKey), std::string::npos) << line.text;
      EXPECT_EQ(line.text.find("/geoip"), std::string::npos) << line.text;
    }
  }
  testing::LocalHttpServer server;
};

TEST_F(GeoLocationManagerTest, AGoodAnswerIsUsedKeptAndLoggedWithoutTheAddress) {
  server.Serve("/geoip", kAnswer);
  Answer("/geoip");
  LogCapture log;
  geo().Initialize();
  // The answer can arrive only in later frames, so nothing is loaded when Initialize returns.
  EXPECT_FALSE(geo().IsLoaded());
  StepUntilLoaded();
  ASSERT_TRUE(geo().IsLoaded());
  ASSERT_TRUE(geo().CountryCode()->countryCode);
  EXPECT_EQ(*geo().CountryCode()->countryCode, "vn");
  EXPECT_FLOAT_EQ(*geo().CountryCode()->lat, 21.03f);
  EXPECT_FALSE(geo().CountryCode()->city.has_value());  // left out of the answer
  EXPECT_EQ(PlayerPrefs::GetString(GeoLocationManager::GEOLOCATION_KEY), kAnswer);
  EXPECT_TRUE(log.Contains(std::string("[Location] Downloaded geolocation info: ") + kAnswer));
  EXPECT_EQ(server.RequestCount("/geoip"), 1);
  ExpectNoAddressOrKeyIn(log);

  geo().Initialize();  // once per start
  StepFrames(3);
  EXPECT_EQ(server.RequestCount("/geoip"), 1);
}

TEST_F(GeoLocationManagerTest, WithoutAGoodAnswerTheKeptOrPackedOneIsUsed) {
  struct Case {
    const char* name;
    std::string kept;  // "" : none kept
    int status;
    std::string body;
    bool stall;
    const char* logged;
    const char* countryCode;
  };
  const std::string kept = R"({"countryCode":"FR"})";
  // The kept answer says FR and the packed one US, so the country code shows which of the two was
  // taken. The packed one is reached only when nothing is kept.
  const std::vector<Case> cases = {
      {"server error, nothing kept", "", 500, "", false,
       "[Location] Failed to download geolocation info. Take the local one instead: ", "US"},
      {"unreadable answer, one kept", kept, 200, "<html>busy</html>", false,
       "[Location] Failed to parse downloaded geolocation info. Take the local one instead: <html>busy</html>", "FR"},
      {"no answer in 5 s", kept, 200, "", true,
       "[Location] Failed to download geolocation info. Take the local one instead: Request timed out", "FR"},
  };
  int index = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Initialize asks once per start, so each case needs a new world. The stored preferences are
    // cleared as well, or an answer kept by an earlier case could stand in for the packed one.
    platform::Engine::ResetWorld();
    platform::SetInternetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
    PlayerPrefs::DeleteAll();
    if (!c.kept.empty()) PlayerPrefs::SetString(GeoLocationManager::GEOLOCATION_KEY, c.kept);
    const std::string path = "/geoip-" + std::to_string(index++);
    if (c.stall) {
      server.ServeStalling(path, 100);
    } else {
      server.Serve(path, c.body, c.status);
    }
    Answer(path);
    LogCapture log;
    geo().Initialize();
    const double start = engine().Time().realtimeSinceStartup;
    StepUntilLoaded();
    ASSERT_TRUE(geo().IsLoaded());
    if (c.stall) {
      // Frames last 0.1 s, so the timeout may be noticed a frame late: 5.1 s passes, 5.2 s does
      // not.
      EXPECT_NEAR(engine().Time().realtimeSinceStartup - start, 5.0, 0.15);
    }
    EXPECT_TRUE(log.ContainsSubstring(c.logged));
    ASSERT_TRUE(geo().CountryCode()->countryCode);
    EXPECT_EQ(*geo().CountryCode()->countryCode, c.countryCode);
    EXPECT_EQ(PlayerPrefs::GetString(GeoLocationManager::GEOLOCATION_KEY), c.kept);  // only good answers are kept
    ExpectNoAddressOrKeyIn(log);
  }
}

TEST_F(GeoLocationManagerTest, WithoutNetworkTheKeptAnswerStaysAndNothingIsAsked) {
  platform::SetInternetReachability(platform::NetworkReachability::NotReachable);
  server.Serve("/geoip", kAnswer);
  Answer("/geoip");
  geo().Initialize();
  // No frame has been stepped yet: without a network the manager is loaded by the time Initialize
  // returns, so nothing waits for a timeout.
  EXPECT_TRUE(geo().IsLoaded());
  ASSERT_TRUE(geo().IsInitialize());
  EXPECT_FALSE(geo().CountryCode()->countryCode.has_value());  // an empty record
  StepFrames(5);
  EXPECT_EQ(server.RequestCount("/geoip"), 0);

  // A second start, this time with an answer already kept, which must be read back in full and
  // logged as cached.
  platform::Engine::ResetWorld();
  platform::SetInternetReachability(platform::NetworkReachability::NotReachable);
  PlayerPrefs::SetString(GeoLocationManager::GEOLOCATION_KEY, kAnswer);
  LogCapture log;
  geo().Initialize();
  EXPECT_EQ(*geo().CountryCode()->countryCode, "vn");
  EXPECT_TRUE(log.Contains(std::string("[Location] Cached geolocation info: ") + kAnswer));
}

TEST_F(GeoLocationManagerTest, ADamagedPackedAnswerIsNamedAndTheCountryStaysUnknown) {
  testing::PackedAssetsOverlay assets;
  // The text breaks off after the colon, so it is not valid JSON.
  assets.Replace("boot4.json", "{\"countryCode\": ");
  assets.Use();
  // The download fails and nothing is kept, which leaves the damaged packed answer as the last
  // source.
  server.Serve("/geoip", "", 503);
  Answer("/geoip");
  LogCapture log;
  geo().Initialize();
  StepUntilLoaded();
  // Loading still finishes, so code waiting on IsLoaded is not held up by a damaged asset; the
  // country code is simply unset.
  ASSERT_TRUE(geo().IsLoaded());
  EXPECT_FALSE(geo().CountryCode()->countryCode.has_value());
  EXPECT_TRUE(log.ContainsSubstring("boot4 does not read"));
}

}  // namespace
}  // namespace tilefall
