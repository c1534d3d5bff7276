#pragma once
// Owner of the player profile. Loads the record from the encrypted "userdata"
// file at start-up, saves it when it changes (at once for diamond changes outside
// gameplay, otherwise through a dirty flag checked every `timeSyncData` seconds
// outside gameplay and the first-load screen, and on pause and resume), and
// announces diamond and life changes on the message bus.
//
// The bytes of the last profile file that read whole are kept beside it as
// "userdata.lastgood" (written after each such load). A profile file that cannot
// be read back is never overwritten: one that is damaged (does not decrypt, is no
// profile, holds members of the wrong type, is over the record bound) is moved
// aside ("userdata.unreadable-<unix time>") and the last good copy restored in its
// place, with one error naming both files; only when that copy is missing or
// damaged too (and then also moved aside) does a new profile start, or, for a
// profile whose members only partly fit, what fit. One that is there but cannot be
// read at all (no permission, I/O error) leaves the profile unloaded, nothing is
// saved over it, and start-up offers to read it again (RetryLoadLocalUserData).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/messaging/message.h"
#include "platform/routine.h"
#include "platform/seams.h"
#include "platform/singleton.h"
#include "profile/user_data_model.h"

namespace tilefall {

class ConfigUserLevel;  // the level table

namespace platform {
class RoutineScheduler;
}

class ProfileHelper : public platform::SingletonMono<ProfileHelper> {
 public:
  static constexpr const char* USER_DATA_FILE = "userdata";
  static constexpr const char* kLastGoodSuffix = ".lastgood";  // the last copy that read whole: "userdata.lastgood"

  using InitCallback = std::function<void(bool)>;

  // How the last read of the profile file went.
  enum class UserDataLoadResult {
    NotLoaded,   // not read yet
    Loaded,      // read in full
    Fresh,       // no file: a new profile
    Restored,    // damaged: kept aside, the last good copy restored in its place
    MovedAside,  // damaged, and no good last copy: kept aside, a new or partial profile
    Unreadable,  // there but could not be read: no profile, nothing saved over the file
  };

  // The level rules (the composition root fills both with `LevelUpRule`). Filled by the
  // composition root and tests; a world reset empties them.
  struct Seams {
    // Adds experience to the record and levels it up; the levels reached.
    std::function<std::vector<int32_t>(UserDataModel&, int32_t expAdd, const ConfigUserLevel* table)> addExp;
    // Sets the record's level and experience from the table; the level set.
    std::function<int32_t(UserDataModel&, int32_t level, const ConfigUserLevel* table)> forceLevel;
    TILEFALL_SEAMS(ProfileHelper, addExp, forceLevel)
  };
  static Seams& GetSeams();

  // Start-up.
  void Initialize(const InitCallback& onCompleted = nullptr);
  // Reads the profile file; the callback gets false when it could not be read
  // (LoadResult() is Unreadable): the start-up step reports it with a retry.
  void InitializeUserData(const InitCallback& onCompleted = nullptr);
  UserDataLoadResult LoadResult() const { return loadResult_; }
  // Reads the file again after an Unreadable result; true when a profile is loaded now.
  bool RetryLoadLocalUserData();

  bool IsUserDataLoaded() const { return isUserDataLoaded; }
  bool IsInitialized() const { return isInitialized; }
  bool IsUserDataChanged() const { return isUserDataChanged; }
  std::shared_ptr<UserDataModel> RawUserData() const { return rawUserData; }

  // Diamonds and lives.
  int32_t CurrentDiamond() const;
  void SetCurrentDiamond(int32_t value);
  int32_t CurrentLife() const;
  void SetCurrentLife(int32_t value);
  int32_t OldLife() const { return oldLife; }
  int32_t MaxLife() const;
  double LastLifeCountdownUnixTimeStamp() const;
  void SetLastLifeCountdownUnixTimeStamp(double value);

  // Experience and level.
  int32_t Level() const { return kLevel; }
  int32_t TotalExp() const;
  std::vector<int32_t> AddExpForUser(int32_t expAdd, const ConfigUserLevel* table);
  int32_t SetForceLevel(int32_t level);

  // Best results and songs. Null before the profile is loaded.
  ScoreList* ListHighScore();
  void SetListHighScore(ScoreList list);
  const std::vector<std::string>* ListBoughtSongs() const;
  std::vector<std::string>* MutableListBoughtSongs();
  // Empty (not null) when the profile is not loaded yet.
  std::vector<std::string>& ListFavoriteSongs();
  int32_t TotalStars() const;
  int32_t TotalCrowns() const;

  // Social link.
  bool IsLoggedInFacebook() const;
  bool HasConnectedFacebook() const;
  void LoginFacebook();
  void LogoutFacebook();
  void LinkUserData();
  void UnlinkUserData();

  // Saving. Each answers whether the profile file was written.
  void MarkUserDataChanged();
  bool SaveLocalUserData();
  bool PushUserData();

  // Text form.
  // Replaces the record from text; false (record unchanged) when the text is not a readable profile.
  bool DeserializeUserData(const std::string& text);
  static std::string GetJSONString(const UserDataModel& record);
  // Null when the text is not a profile. `partly` (when given) is set when some
  // members did not fit and kept their constructor values.
  static std::shared_ptr<UserDataModel> ParseUserDataModel(const std::string& text, bool* partly = nullptr,
                                                          std::string* error = nullptr);

  void AnnouceDataChanged();

  float TimeToPushData() const { return timeToPushData; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  static constexpr int32_t kNeutralMaxLife = 20;  // MaxLife before the profile is loaded
  static constexpr int32_t kFreshDiamonds = 20;
  static constexpr int32_t kLevel = 100;          // the level every profile reports

  // The messages the bus carries for a change.
  static std::shared_ptr<Message> MSG_DIAMOND_CHANGED;
  static std::shared_ptr<Message> MSG_LIFE_CHANGED;
  static std::shared_ptr<Message> MSG_STARS_CHANGED;
  static std::shared_ptr<Message> MSG_DATA_CHANGED;

  void LoadLocalUserData();
  void SetRawUserData(std::shared_ptr<UserDataModel> record);
  bool SaveUserData(bool unused = false);
  std::shared_ptr<UserDataModel> PrepareNewUserData() const;
  // The profile's cloud copy (profile_cloud.cpp): an inert remote-function hook.
  void PushCloudData();
  void PullCloudData();

  platform::Routine CheckUserDataChangedRoutine();
  void OnFacebookLoggedIn(const Message& message) {}
  static bool InGameplay();

  std::shared_ptr<UserDataModel> rawUserData;
  bool isInitialized = false;
  bool isUserDataLoaded = false;
  bool isUserDataChanged = false;
  float timeToPushData = 60.0f;
  // One profile file as read (profile_helper.cpp).
  struct ProfileFileRead;
  static ProfileFileRead ReadProfileFile(const std::string& path);
  static void KeepLastGood(const std::string& bytes, const std::string& lastGood);

  std::string userdataWritePath;
  int32_t oldLife = 0;
  platform::RoutineScheduler* scheduler_ = nullptr;
  bool subscribed_ = false;
  std::vector<std::string> noFavorites_;
  UserDataLoadResult loadResult_ = UserDataLoadResult::NotLoaded;  // what ListFavoriteSongs hands out without a record

  static inline std::string deviceId;
};

}  // namespace tilefall
