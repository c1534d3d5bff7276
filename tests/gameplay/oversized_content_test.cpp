// Packed content far larger than its kind ever is (a damaged or hostile file) is
// refused before it is read, with an error naming the file and the bound: charts
// and tiles charts over 16 MiB, tables over 8 MiB.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/song_loader.h"
#include "core/catalogue/song_data_model.h"
#include "core/game_manager.h"
#include "gameplay/on_s_song.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

namespace fs = std::filesystem;
using platform::Application;
using platform::LogCapture;

class OversizedContentTest : public testing::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    savedAssets_ = Application::assetsPath();
    root_ = testing::MakeTempDir("tilefall-oversized");
    Application::SetAssetsPath(root_);
  }
  void TearDown() override {
    Application::SetAssetsPath(savedAssets_);
    fs::remove_all(root_);
    WorldTest::TearDown();
  }
  // A packed file one byte over `bound` (sparse past its first byte); its full path.
  std::string OverBound(const std::string& name, uintmax_t bound) {
    const fs::path path = fs::path(root_) / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "{";
    fs::resize_file(path, bound + 1);
    return path.string();
  }
  std::string savedAssets_;
  std::string root_;
};

TEST_F(OversizedContentTest, ChartsTilesChartsAndTablesOverTheirBoundsAreRefusedNamingFileAndBound) {
  constexpr uintmax_t kMiB = 1 << 20;
  LogCapture log;
  const std::string chart = OverBound("charts/big.json", 16 * kMiB);
  EXPECT_EQ(OnSSong::FromResource("charts/big"), nullptr);
  EXPECT_TRUE(log.ContainsSubstring(chart + " is 16777217 bytes, over the 16 MiB bound for charts; it is not read"));

  const std::string catalogue = OverBound(std::string(GameManager::BUILTIN_DATA_FOLDER) + "MusData.csv", 8 * kMiB);
  EXPECT_FALSE(GameManager::Instance().LoadBuiltinStoreData(std::string(GameManager::BUILTIN_DATA_FOLDER) + "MusData"));
  EXPECT_TRUE(log.ContainsSubstring(catalogue + " is 8388609 bytes, over the 8 MiB bound for tables; it is not read"));

  const std::string localisation =
      std::string(GameManager::BUILTIN_DATA_FOLDER) + GameManager::kBuiltinLocalizationName + ".csv";
  const std::string table = OverBound(localisation, 8 * kMiB);
  EXPECT_FALSE(GameManager::Instance().LoadLocalizationResource().has_value());
  EXPECT_TRUE(log.ContainsSubstring(table + " is 8388609 bytes, over the 8 MiB bound for tables"));

  auto song = std::make_shared<SongDataModel>();
  song->storeID = "big";
  song->name = "Big";
  song->isZuzevUveza = 1;
  const std::string tiles = OverBound("json/Big.json", 16 * kMiB);
  std::string parseError;
  SongLoader::Instance().Load(song, {}, {}, {}, [&](const std::string& e) { parseError = e; }, {}, {});
  EXPECT_EQ(parseError, "The tiles chart of big could not be read: " + tiles +
                            " is 16777217 bytes, over the 16 MiB bound for tiles charts; it is not read");
}

}  // namespace
}  // namespace tilefall
