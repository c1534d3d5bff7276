#pragma once
// The player's variants of the five experiments. Each is drawn once per
// installation, uniformly among its options, kept in the preferences store under
// the experiment's name and reported to analytics on every start; the remote
// configuration may force another variant for one run of the process (start-up
// copies its overrides in; such an overwrite is neither stored nor reported).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/seams.h"
#include "platform/singleton.h"

namespace tilefall {

class ABTestManager : public platform::Singleton<ABTestManager> {
 public:
  static constexpr const char* LEVEL_CONFIG_OPTION = "AB Test - Level Config";
  static constexpr const char* SONG_CONFIG_OPTION = "AB Test - Song Config";
  static constexpr const char* IN_GAME_ACHIEVEMENT_OPTION = "AB Test - In Game Achievement";
  static constexpr const char* INTERSTITIAL_POLICY = "AB Test - Interstitial Policy";
  static constexpr const char* DAY_0_PN = "AB Test - Day 0 Notification";

  // The option labels of each experiment, by index.
  static const std::vector<std::string>& LevelConfigOptions();
  static const std::vector<std::string>& SongConfigOptions();
  static const std::vector<std::string>& InGameAchievementOptions();
  static const std::vector<std::string>& InterstitialPolicyOptions();
  static const std::vector<std::string>& Day0PnOptions();
  // The label of `index`, or "" when it is not one of the options.
  static std::string OptionLabel(const std::vector<std::string>& options, int32_t index);

  // Loads the five experiments, in the order above.
  ABTestManager();

  std::string SongConfigExtension() const;
  std::string LevelConfigExtension() const;
  bool NewInGameAchievementEnabled() const { return InGameAchievementOption > 0; }
  bool OfflinePnEnabled() const { return Day0PnOption == 1 || Day0PnOption == 2; }
  bool FullLifePnEnabled() const { return Day0PnOption == 0 || Day0PnOption == 2; }

  // Logs the current variants.
  void Initialize();

  // What the manager asks of the analytics layer above it. Filled by the
  // composition root and tests; a world reset empties it. Unset: an error is logged.
  struct Seams {
    // One experiment's variant, reported on every start: the experiment's name and the option's label.
    std::function<void(const std::string& experiment, const std::string& option)> reportAssignment;
    TILEFALL_SEAMS(ABTestManager, reportAssignment)
  };
  static Seams& GetSeams();

  int32_t LevelConfigOption = 0;
  int32_t SongConfigOption = 0;
  int32_t InGameAchievementOption = 0;
  int32_t InterstitialPolicy = 0;
  int32_t Day0PnOption = 0;

 private:
  static int32_t LoadOption(const char* name, const std::vector<std::string>& options);
};

}  // namespace tilefall
