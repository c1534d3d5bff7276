/*
 * Assigns this installation one option in each of five tests and keeps the choice in PlayerPrefs
 * as an index. The constructor loads or draws all the indexes and reports each one, so the
 * `reportAssignment` seam has to be set before the object is created. The other methods only turn
 * the indexes into labels.
 */
#include "core/abtest/ab_test_manager.h"

#include "core/unwired_seam.h"
#include "platform/debug.h"
#include "platform/player_prefs.h"
#include "platform/random.h"

namespace tilefall {

using platform::PlayerPrefs;

// The stored value is a position in this list, so reordering the labels would silently move
// existing installations to another option. Index 0 has to stay the default, because
// LevelConfigExtension gives it no extension.
const std::vector<std::string>& ABTestManager::LevelConfigOptions() {
  static const std::vector<std::string> kOptions = {"Normal", "A", "B"};
  return kOptions;
}
const std::vector<std::string>& ABTestManager::SongConfigOptions() {
  static const std::vector<std::string> kOptions = {"Normal", "A", "B", "C", "D"};
  return kOptions;
}
const std::vector<std::string>& ABTestManager::InGameAchievementOptions() {
  static const std::vector<std::string> kOptions = {"A", "B"};
  return kOptions;
}
const std::vector<std::string>& ABTestManager::InterstitialPolicyOptions() {
  static const std::vector<std::string> kOptions = {"Normal", "Skip 1st", "Skip 1 in 2", "Skip 2 in 3"};
  return kOptions;
}
const std::vector<std::string>& ABTestManager::Day0PnOptions() {
  static const std::vector<std::string> kOptions = {"A", "B", "C"};
  return kOptions;
}

// An index outside the list gives an empty label instead of failing.
std::string ABTestManager::OptionLabel(const std::vector<std::string>& options, int32_t index) {
  if (index < 0 || static_cast<size_t>(index) >= options.size()) return "";
  return options[static_cast<size_t>(index)];
}

ABTestManager::Seams& ABTestManager::GetSeams() {
  static platform::WorldScoped<Seams> seams;
  return seams.get();
}

ABTestManager::ABTestManager() {
  LevelConfigOption = LoadOption(LEVEL_CONFIG_OPTION, LevelConfigOptions());
  SongConfigOption = LoadOption(SONG_CONFIG_OPTION, SongConfigOptions());
  InGameAchievementOption = LoadOption(IN_GAME_ACHIEVEMENT_OPTION, InGameAchievementOptions());
  InterstitialPolicy = LoadOption(INTERSTITIAL_POLICY, InterstitialPolicyOptions());
  Day0PnOption = LoadOption(DAY_0_PN, Day0PnOptions());
}

int32_t ABTestManager::LoadOption(const char* name, const std::vector<std::string>& options) {
  const int32_t count = static_cast<int32_t>(options.size());
  // The default of -1 sends a missing value down the same path as an invalid one. If a list
  // shrinks from five options to three, a stored 4 is replaced by a new draw, while a stored 2
  // stays.
  int32_t index = PlayerPrefs::GetInt(name, -1);
  if (index < 0 || index >= count) {
    // Drawn once per installation; a stored value outside the options is drawn again.
    index = platform::Random::Range(0, count);
    PlayerPrefs::SetInt(name, index);
    // Saved right after the draw, so that the next start finds the same option.
    PlayerPrefs::Save();
  }
  // Runs at every construction, not just after a new draw, so a receiver gets the same assignment
  // again on later starts.
  if (const auto& report = GetSeams().reportAssignment) {
    report(name, options[static_cast<size_t>(index)]);
  } else {
    ReportUnwiredSeam("ABTestManager::Seams::reportAssignment");
  }
  return index;
}

// Option 0 gives an empty string, so the default adds no extension; option 2 gives "B".
std::string ABTestManager::SongConfigExtension() const {
  return SongConfigOption == 0 ? "" : OptionLabel(SongConfigOptions(), SongConfigOption);
}

std::string ABTestManager::LevelConfigExtension() const {
  return LevelConfigOption == 0 ? "" : OptionLabel(LevelConfigOptions(), LevelConfigOption);
}

// Only logs: the options were already settled in the constructor, and calling this again changes
// nothing.
void ABTestManager::Initialize() {
  Debug::Log("Level Config: " + OptionLabel(LevelConfigOptions(), LevelConfigOption));
  Debug::Log("Song Config: " + OptionLabel(SongConfigOptions(), SongConfigOption));
  Debug::Log("Interstitial Policy: " + OptionLabel(InterstitialPolicyOptions(), InterstitialPolicy));
  Debug::Log("In game achievement: " + OptionLabel(InGameAchievementOptions(), InGameAchievementOption));
  Debug::Log("Day 0 notification: " + OptionLabel(Day0PnOptions(), Day0PnOption));
}

}  // namespace tilefall
