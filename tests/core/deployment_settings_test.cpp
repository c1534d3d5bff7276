/*
 * Checks how the deployment settings are loaded from a JSON file in the assets folder, and what
 * remains when that file is incomplete, missing or damaged. Most tests point the assets path at a
 * temporary folder, reload the shared settings and look at both the values and the captured log.
 * The capture has to exist before the reload, because that is when the messages are written.
 */
#include "core/config/deployment_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "core/config/game_consts.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/resources.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {
namespace fs = std::filesystem;
using platform::Application;

class DeploymentSettingsTest : public testing::WorldTest {
 protected:
  // Switches to a fresh assets folder and reloads from it. An empty string writes no file, which
  // is how the missing-file case is made. Call it once per test: a second call would save the
  // temporary path as the one to restore.
  void UseAssets(const std::string& deploymentJson) {
    saved_ = Application::assetsPath();
    root_ = testing::MakeTempDir("tilefall-assets");
    Application::SetAssetsPath(root_);
    if (!deploymentJson.empty()) {
      fs::create_directories(fs::path(root_) / "settings");
      // The stream is a temporary that closes at the end of this statement, so the text is on disk
      // before Reload reads it.
      std::ofstream(fs::path(root_) / "settings/deployment.json") << deploymentJson;
    }
    DeploymentSettings::Reload();
  }
  void TearDown() override {
    // An empty root_ means the test never changed the assets path, so there is nothing to restore.
    // Otherwise the path is put back before its folder is deleted.
    if (!root_.empty()) {
      Application::SetAssetsPath(saved_);
      fs::remove_all(root_);
    }
    WorldTest::TearDown();
  }
  std::string saved_, root_;
};

TEST_F(DeploymentSettingsTest, ShippedFileServesFromTheLocalFileServer) {
  const auto& s = DeploymentSettings::Instance();
  EXPECT_EQ(s.staticFileHost, "http://127.0.0.1:8765/");
  EXPECT_EQ(s.contentServerPort, 8765);
  EXPECT_EQ(s.dataPassword, "plumcidertoastbymintgardenqzx");
  EXPECT_EQ(s.assetDatabasePassword, "vex5168");
  EXPECT_EQ(s.storageSecret, "kelo_vrb");
  EXPECT_EQ(GameConsts::SecretKey(), "kelo_vrb");
  EXPECT_EQ(s.geolocationKey, "Torbelin7KQ");
  EXPECT_EQ(s.crossPromotionStore.size(), 5u);
  EXPECT_TRUE(s.loaded);
  // The shipped file names every setting, so a deployment sees what it can change.
  const auto text = platform::Resources::LoadText(DeploymentSettings::kResourceName);
  ASSERT_TRUE(text.has_value());
  std::set<std::string> keys;
  const auto shipped = nlohmann::json::parse(*text);
  for (const auto& [key, value] : shipped.items()) keys.insert(key);
  // Comparing whole sets fails in both directions, so a setting added to or dropped from the
  // shipped file has to be changed here too.
  EXPECT_EQ(keys, (std::set<std::string>{"dataPassword", "assetDatabasePassword", "storageSecret", "staticFileHost",
                                         "contentServerPort", "geolocationUrl", "geolocationKey", "onlineServerUrl",
                                         "parseServerUrl", "parseApplicationId", "parseClientKey", "googleProjectId",
                                         "nativeAdIds", "fanpageLink", "socialAppLink", "appIconUrl",
                                         "crossPromotionStore", "maxDownloadBytes", "interstitialAdId",
                                         "rewardedAdId", "tarnwellAppKey", "tarnwellUserId", "tarnwellPlacements",
                                         "socialAppId", "socialGraphUrl", "simulatedAdFillRate",
                                         "simulatedAdLoadSeconds", "simulatedRewardedSeconds",
                                         "simulatedInterstitialCloseDelaySeconds", "simulatedAdStallRate", "storeLink"}));
  EXPECT_EQ(s.interstitialAdId.size(), 38u);
  EXPECT_EQ(s.rewardedAdId.size(), 38u);
  EXPECT_EQ(s.tarnwellAppKey.size(), 8u);
  EXPECT_EQ(s.tarnwellPlacements, (std::vector<std::string>{"A1", "B1", "C1", "D1"}));
  // The base address ends with a slash and the path begins with one, and the join must keep just
  // one of them.
  EXPECT_EQ(s.SocialGraphUrl("/me/friends"), "http://127.0.0.1:8765/graph/me/friends");
}

TEST_F(DeploymentSettingsTest, MissingMembersStayEmptyAndAreNamed) {
  platform::LogCapture log;
  UseAssets(R"({"dataPassword":"another","staticFileHost":"https://h.example/base/"})");
  const auto& s = DeploymentSettings::Instance();
  EXPECT_EQ(s.dataPassword, "another");
  EXPECT_EQ(s.assetDatabasePassword, "");
  // Absent members are listed by name in one message. The check covers only its beginning, since
  // many more are absent from this file.
  EXPECT_TRUE(log.ContainsSubstring("Deployment settings without: assetDatabasePassword, storageSecret"));
  EXPECT_EQ(s.StaticFileUrl("/a/b.csv"), "https://h.example/base/a/b.csv");
  EXPECT_EQ(s.StaticFileUrl("a/b.csv"), "https://h.example/base/a/b.csv");
}

TEST_F(DeploymentSettingsTest, AMissingFileIsAClearError) {
  platform::LogCapture log;
  UseAssets("");
  EXPECT_FALSE(DeploymentSettings::Instance().loaded);
  EXPECT_EQ(DeploymentSettings::Instance().dataPassword, "");
  // The next line calls back(), which is undefined on an empty list, so this has to stop the test.
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines().back().level, platform::LogLevel::Error);
  EXPECT_TRUE(log.ContainsSubstring("settings/deployment.json not found"));
}

TEST_F(DeploymentSettingsTest, DamagedFileFallsBackWithoutLoggingSecrets) {
  platform::LogCapture log;
  // The second value has no quotes, which makes the whole text invalid JSON. Even the well-formed
  // first member is then not applied.
  UseAssets(R"({"dataPassword":"s3cr3t-value", "storageSecret": s3cr3t-bare})");
  const auto& s = DeploymentSettings::Instance();
  EXPECT_FALSE(s.loaded);
  EXPECT_EQ(s.storageSecret, "");
  EXPECT_TRUE(log.ContainsSubstring("unreadable"));
  // The JSON library's parse errors quote the text last read, so passing such a message to the log
  // would reveal part of a value.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("s3cr3t"), std::string::npos) << line.text;

  DeploymentSettings typed;
  std::string error;
  // A wrong type makes the call return false and name the member, but the other members are still
  // applied, as the last check shows.
  EXPECT_FALSE(typed.ApplyJson(R"({"dataPassword":42,"storageSecret":"k2"})", error));
  EXPECT_EQ(error, "members of the wrong type: dataPassword");
  // No double can hold 1e999, so this call fails on the number itself. The value set by the call
  // before it stays in place.
  EXPECT_FALSE(typed.ApplyJson(R"({"contentServerPort":1e999})", error));  // the library's out_of_range
  EXPECT_EQ(error, "a number out of range");
  EXPECT_EQ(typed.dataPassword, "");
  EXPECT_EQ(typed.storageSecret, "k2");
}

}  // namespace
}  // namespace tilefall
