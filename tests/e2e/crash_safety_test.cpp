// Saving survives being killed at any point: a child process saves the profile,
// the preferences, the launch counter and a binary cache in a loop and is killed
// (SIGKILL) after a random few milliseconds, again and again. After each kill
// every file reads back whole, as one complete saved state (old or new), and
// once the temporaries of dead writers are removed none is left. The number of
// kills is TILEFALL_CRASH_KILLS (default 30).
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cereal/types/string.hpp>
#include <cereal/types/vector.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/config/game_data_model.h"
#include "core/files/atomic_file.h"
#include "core/files/file_system.h"
#include "core/files/file_utilities.h"
#include "core/game_manager.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "profile/profile_helper.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

namespace fs = std::filesystem;
using platform::PlayerPrefs;

// A cached list whose parts must agree: every time equals the round it was saved in.
struct CrashCache {
  std::string name;
  std::vector<int32_t> times;
  template <class Archive>
  void serialize(Archive& ar) {
    ar(name, times);
  }
};

constexpr const char* kCacheFile = "crash.nuna";
constexpr const char* kCounterFile = "crash-counter";

int KillCount() {
  const char* setting = std::getenv("TILEFALL_CRASH_KILLS");
  const int n = setting ? std::atoi(setting) : 30;
  return n > 0 ? n : 30;
}

class CrashSafetyTest : public testing::WorldTest {
 protected:
  // The child: saves round after round until it is killed. After its first whole
  // round it writes one byte to `savedOnce` (when given).
  [[noreturn]] void SaveForever(int32_t firstRound, int savedOnce) {
    Debug::SetConsoleEnabled(false);
    GameManager::GetSeams().deviceId = [] { return std::string("crash-device"); };
    ProfileHelper& profile = ProfileHelper::Instance();
    profile.Initialize();
    profile.InitializeUserData();
    for (int32_t round = firstRound;; ++round) {
      profile.RawUserData()->totalExp = 2 * round;
      profile.SetCurrentDiamond(round);  // saves the whole profile at once
      PlayerPrefs::SetInt("crash.round", round);
      PlayerPrefs::SetString("crash.text", "round " + std::to_string(round));
      PlayerPrefs::Save();
      GameDataModel counter;
      counter.numStart = round;
      FileUtilities::SerializeObjectToFile(&counter, kCounterFile, GameManager::ENCRYPTION_KEY());
      FileSystem::Save(CrashCache{"round " + std::to_string(round), std::vector<int32_t>(round % 64 + 1, round)},
                       kCacheFile);
      if (savedOnce >= 0) {
        const char byte = 1;
        (void)!::write(savedOnce, &byte, 1);
        ::close(savedOnce);
        savedOnce = -1;
      }
    }
  }

  // Every file as one complete state, at most `lastRound`.
  void ExpectWholeFiles(int32_t lastRound) {
    platform::Engine::ResetWorld();  // a fresh start in the same data directory
    platform::Application::SetPersistentDataPath(dataDir());
    GameManager::GetSeams().deviceId = [] { return std::string("crash-device"); };
    if (fs::exists(dataDir() + "/" + ProfileHelper::USER_DATA_FILE)) {
      ProfileHelper& profile = ProfileHelper::Instance();
      profile.Initialize();
      profile.InitializeUserData();
      ASSERT_EQ(profile.LoadResult(), ProfileHelper::UserDataLoadResult::Loaded);
      const auto record = profile.RawUserData();
      EXPECT_EQ(record->totalExp, 2 * record->diamond);
      EXPECT_LE(record->diamond, lastRound);
    }
    const int32_t round = PlayerPrefs::GetInt("crash.round", -1);
    EXPECT_LE(round, lastRound);
    const std::string text = PlayerPrefs::GetString("crash.text");
    if (!text.empty()) {
      EXPECT_EQ(text.rfind("round ", 0), 0u) << text;
    }
    if (FileUtilities::IsFileExist(kCounterFile)) {
      ReadStatus status{};
      const auto counter =
          FileUtilities::DeserializeObjectFromFile<GameDataModel>(kCounterFile, GameManager::ENCRYPTION_KEY(), false, &status);
      ASSERT_EQ(status, ReadStatus::Read);
      EXPECT_LE(counter->numStart, lastRound);
    }
    if (FileSystem::FileExisting(kCacheFile)) {
      const auto cache = FileSystem::Load<CrashCache>(kCacheFile);
      ASSERT_TRUE(cache);
      ASSERT_FALSE(cache->times.empty());
      const int32_t saved = cache->times.front();
      EXPECT_EQ(cache->name, "round " + std::to_string(saved));
      EXPECT_EQ(cache->times, std::vector<int32_t>(saved % 64 + 1, saved));
    }
    PlayerPrefs::Close();
    platform::Engine::ResetWorld();
    platform::Application::SetPersistentDataPath(dataDir());
  }
};

TEST_F(CrashSafetyTest, FilesKilledWhileSavingReadBackWholeAndNoTemporaryStays) {
  std::mt19937 rng(std::random_device{}());
  const int kills = KillCount();
  int32_t firstRound = 1;
  for (int k = 0; k < kills; ++k) {
    // The first child gets to save once before its kill's random delay starts, so
    // that on a busy machine not every kill lands before anything was saved.
    int savedOnce[2] = {-1, -1};
    if (k == 0) {
      ASSERT_EQ(::pipe(savedOnce), 0);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveForever(firstRound, savedOnce[1]);
    if (k == 0) {
      ::close(savedOnce[1]);
      pollfd ready{savedOnce[0], POLLIN, 0};
      EXPECT_EQ(::poll(&ready, 1, 60'000), 1) << "the first child did not save within a minute";
      ::close(savedOnce[0]);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 30000));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving child ended by itself";
    // Rounds of later children are higher than any an earlier one reached.
    const int32_t lastRound = firstRound + 100'000;
    ExpectWholeFiles(lastRound);
    if (HasFatalFailure()) return;
    firstRound = lastRound + 1;
  }
  // The children got to save (the kills did not all land before the first save).
  EXPECT_TRUE(fs::exists(dataDir() + "/" + ProfileHelper::USER_DATA_FILE));
  EXPECT_TRUE(FileSystem::FileExisting(kCacheFile));
  const int removed = AtomicFile::RemoveStaleTemporaries(dataDir());
  RecordProperty("temporariesRemoved", removed);
  for (const auto& entry : fs::recursive_directory_iterator(dataDir())) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
    EXPECT_EQ(name.find(".unreadable-"), std::string::npos) << name;  // nothing was damaged
  }
}

}  // namespace
}  // namespace tilefall
