// The profile owner. Sections: Start-up (the record's loading and the periodic
// save check), Text form, Saving, Diamonds and lives, Experience and level, Best
// results and songs, Carried counters, Social link.
#include "profile/profile_helper.h"

#include <cmath>
#include <utility>

#include "core/files/file_utilities.h"
#include "core/game_manager.h"
#include "core/helpers.h"
#include "core/json/json_record_text.h"
#include "core/messaging/message_bus.h"
#include "core/navigation/scene_manager.h"
#include "platform/bounded_file_read.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/routine_scheduler.h"
#include "profile/high_score_manager.h"
#include "services/analytics/analytics_helper.h"
#include "services/social/facebook_manager.h"
#include "core/unwired_seam.h"

namespace tilefall {
namespace {

constexpr const char* kDeserializeError = "Could not de-serialize user data...";

}  // namespace

std::shared_ptr<Message> ProfileHelper::MSG_DIAMOND_CHANGED = std::make_shared<Message>(MessageBusType::DiamondChanged);
std::shared_ptr<Message> ProfileHelper::MSG_LIFE_CHANGED = std::make_shared<Message>(MessageBusType::LifeChanged);
std::shared_ptr<Message> ProfileHelper::MSG_STARS_CHANGED = std::make_shared<Message>(MessageBusType::SongRecordChanged);
std::shared_ptr<Message> ProfileHelper::MSG_DATA_CHANGED = std::make_shared<Message>(MessageBusType::UserDataChanged);

ProfileHelper::Seams& ProfileHelper::GetSeams() {
  static platform::WorldScoped<Seams> seams;
  return seams.get();
}

// The path is only prepared here; loading and saving both work it out again if it is still empty.
void ProfileHelper::Awake() { userdataWritePath = FileUtilities::GetWritablePath(USER_DATA_FILE); }

void ProfileHelper::OnDestroy() {
  if (subscribed_ && MessageBus::IsInstanceValid())
    MessageBus::Instance().Unsubscribe(MessageBusType::FacebookLoggedIn,
                                       MessageHandler(this, &ProfileHelper::OnFacebookLoggedIn));
  subscribed_ = false;
}

// --- Start-up ---

void ProfileHelper::Initialize(const InitCallback& onCompleted) {
  // Taken before any profile work, because new records and every save stamp it into
  // lastsyncDevice.
  deviceId = GameManager::Instance().DeviceID();
  if (!subscribed_) {
    MessageBus::Instance().Subscribe(MessageBusType::FacebookLoggedIn,
                                     MessageHandler(this, &ProfileHelper::OnFacebookLoggedIn));
    subscribed_ = true;
  }
  // Answers true before the save check is set up; it says nothing about the profile, whose result
  // comes from InitializeUserData.
  Helpers::CallbackWithValue(onCompleted, true);

  const float configured = GameManager::Instance().GameConfigs().timeSyncData;
  // NaN and infinity fail this test too and fall back to 60.
  if (std::isfinite(configured) && configured > 0) {
    timeToPushData = configured;
  } else {
    // A zero or negative period would check every frame; keep the usual minute.
    Debug::LogWarning("timeSyncData must be a positive number of seconds; using 60");
    timeToPushData = 60.0f;
  }
  // A second Initialize must not start a second routine, but the period below is applied on each
  // call, so a changed configuration takes effect.
  if (!scheduler_) {
    scheduler_ = gameObject().AddComponent<platform::RoutineScheduler>();
    scheduler_->StartRoutine(CheckUserDataChangedRoutine(), platform::ScheduleStage::SlowUpdate);
  }
  scheduler_->SetSlowUpdatePeriod(timeToPushData);
}

platform::Routine ProfileHelper::CheckUserDataChangedRoutine() {
  for (;;) {
    co_await platform::NextFrame();  // in the slow stage: the next period
    if (!isUserDataChanged) continue;
    // While one of these scenes is showing the flag stays set, so the change is written in the
    // first later period outside them. Without a SceneManager nothing blocks the save.
    const bool blocked = SceneManager::IsInstanceValid() && (SceneManager::Instance().CurrentScene() == Scenes::OnManager ||
                                                             SceneManager::Instance().CurrentScene() == Scenes::FirstLoad);
    if (!blocked) PushUserData();
  }
}

void ProfileHelper::InitializeUserData(const InitCallback& onCompleted) {
  LoadLocalUserData();
  // Set even when the file was unreadable, so the getters test rawUserData as well. It is set
  // after the load, which matters to MaxLife() while a new record is being prepared.
  isInitialized = true;
  Helpers::CallbackWithValue(onCompleted, loadResult_ != UserDataLoadResult::Unreadable);
}

// Leaves isInitialized as InitializeUserData set it, so the getters answer from the record as soon
// as a retry succeeds.
bool ProfileHelper::RetryLoadLocalUserData() {
  LoadLocalUserData();
  return loadResult_ != UserDataLoadResult::Unreadable;
}

// One profile file as read: its bytes as stored, the record (whole, or for
// PartlyParsed what fit) and, when damaged, why.
struct ProfileHelper::ProfileFileRead {
  ReadStatus status = ReadStatus::Missing;
  std::string bytes;
  std::shared_ptr<UserDataModel> record;
  std::string why;
};

// Turns the state of the file into one record and one loadResult_. Missing, unreadable and whole
// files return early; everything after them handles damage, trying the last good copy first, then
// the members that fit, then a new profile.
void ProfileHelper::LoadLocalUserData() {
  if (userdataWritePath.empty()) userdataWritePath = FileUtilities::GetWritablePath(USER_DATA_FILE);
  const std::string& path = userdataWritePath;
  const std::string lastGood = path + kLastGoodSuffix;
  ProfileFileRead current = ReadProfileFile(path);
  // The last good copy is not consulted here: with no profile file a new profile starts even if a
  // copy lies beside it.
  if (current.status == ReadStatus::Missing) {
    loadResult_ = UserDataLoadResult::Fresh;
    SetRawUserData(PrepareNewUserData());
    return;
  }
  if (current.status == ReadStatus::Unreadable) {
    // The player's file may be whole: no profile may take its place, not even the
    // last good copy, or the next save would replace it. The file layer also
    // refuses writes over it.
    Debug::LogError("The profile file is there but cannot be read; no profile is loaded and nothing is saved over it");
    loadResult_ = UserDataLoadResult::Unreadable;
    // Dropping the record is what stops the saves, since SaveUserData, PushUserData and
    // MarkUserDataChanged all need one. The loaded flag is cleared by hand because SetRawUserData
    // only ever raises it.
    rawUserData = nullptr;
    isUserDataLoaded = false;
    return;
  }
  if (current.status == ReadStatus::Read) {
    loadResult_ = UserDataLoadResult::Loaded;
    // Only a file that passed every stage gets here, so a partly parsed profile cannot replace the
    // good copy.
    KeepLastGood(current.bytes, lastGood);
    SetRawUserData(std::move(current.record));
    return;
  }

  // Damaged: kept aside for support, never written over.
  const auto aside = FileUtilities::MoveAside(path, true, false);
  // The text grows through the branches below, so a single error tells the whole course of the
  // recovery.
  std::string line = "The profile " + path + " is damaged (" + current.why + ")" +
                     (aside ? "; it is moved aside to " + *aside
                            : "; it cannot be moved aside and is not written over");
  ProfileFileRead last = ReadProfileFile(lastGood);
  if (last.status == ReadStatus::Read) {
    loadResult_ = UserDataLoadResult::Restored;
    // Written only if the damaged file was moved away; otherwise the copy would replace it. The
    // bytes are still encrypted as read, so they go through SaveFile and not SaveFileWithPassword.
    const bool written =
        aside && FileUtilities::SaveFile(std::string_view(last.bytes), path, true).has_value();
    Debug::LogError(line + "; the last good copy " + lastGood +
                    (written ? " is restored as " + path : " is loaded (it could not be written as " + path + ")"));
    SetRawUserData(std::move(last.record));
    return;
  }
  if (IsDamaged(last.status)) {
    const auto lastAside = FileUtilities::MoveAside(lastGood, true, false);
    line += "; the last good copy " + lastGood + " is damaged too (" + last.why + ")" +
            (lastAside ? " and moved aside to " + *lastAside : "");
  } else if (last.status == ReadStatus::Missing) {
    line += "; there is no last good copy " + lastGood;
  } else {
    line += "; the last good copy " + lastGood + " cannot be read";
  }
  loadResult_ = UserDataLoadResult::MovedAside;
  // Reached only after the last good copy has failed: an older whole profile is preferred to a
  // newer partial one.
  if (current.status == ReadStatus::PartlyParsed && current.record) {
    // The next save writes what could be read; the original stays aside.
    Debug::LogError(line + "; the members that fit are kept, the others take their defaults");
    SetRawUserData(std::move(current.record));
    return;
  }
  Debug::LogError(line + "; a new profile is started");
  SetRawUserData(PrepareNewUserData());
}

// Loads, decrypts and parses in turn. The status from LoadFile survives only if the later stages
// succeed; each of them replaces it with its own failure and a reason for the log.
ProfileHelper::ProfileFileRead ProfileHelper::ReadProfileFile(const std::string& path) {
  ProfileFileRead read;
  auto bytes = FileUtilities::LoadFile(path, true, &read.status);
  if (!bytes) {
    // Of the failures to load, only this one gets a reason, because the caller words the missing
    // and unreadable cases itself.
    if (read.status == ReadStatus::TooLarge)
      read.why = "over the " + platform::ByteCountText(kRecordFileBound.bytes) + " bound for record files";
    return read;
  }
  read.bytes.assign(bytes->begin(), bytes->end());
  const auto text = FileUtilities::DecryptText(read.bytes, GameManager::ENCRYPTION_KEY());
  if (!text) {
    read.status = ReadStatus::NotDecrypted;
    read.why = "it does not decrypt";
    return read;
  }
  bool partly = false;
  std::string error;
  read.record = ParseUserDataModel(*text, &partly, &error);
  if (!read.record) {
    read.status = ReadStatus::NotParsed;
    read.why = error.empty() ? "not a profile" : error;
  } else if (partly) {
    read.status = ReadStatus::PartlyParsed;
    read.why = error;
  }
  return read;
}

// Stores the encrypted bytes unchanged, which lets a plain comparison detect an identical copy. A
// failed write is only logged, since the profile itself has loaded.
void ProfileHelper::KeepLastGood(const std::string& bytes, const std::string& lastGood) {
  // Unchanged since the last start: nothing to write.
  const platform::BoundedRead kept = platform::ReadFileWithin(lastGood, kRecordFileBound);
  if (kept.status == platform::BoundedReadStatus::Read && kept.bytes == bytes) return;
  if (!FileUtilities::SaveFile(std::string_view(bytes), lastGood, true))
    Debug::LogWarning("The last good copy of the profile " + lastGood + " could not be written");
}

// Replaces the whole record object. Anyone still holding the pointer from RawUserData() keeps the
// old one, and changes made there are no longer saved.
void ProfileHelper::SetRawUserData(std::shared_ptr<UserDataModel> record) {
  rawUserData = std::move(record);
  if (rawUserData) isUserDataLoaded = true;
}

// --- Text form ---

std::string ProfileHelper::GetJSONString(const UserDataModel& record) { return JsonText<UserDataModel>::Write(record); }

std::shared_ptr<UserDataModel> ProfileHelper::ParseUserDataModel(const std::string& text, bool* partly,
                                                                std::string* reason) {
  if (partly) *partly = false;
  auto record = std::make_shared<UserDataModel>();
  // Empty text counts as success and yields constructor values, not the starting values of
  // PrepareNewUserData; DeserializeUserData therefore handles empty text before calling here.
  if (text.empty()) return record;
  std::string error;
  switch (JsonText<UserDataModel>::Read(text, *record, error)) {
    case JsonReadResult::Ok:
      break;
    case JsonReadResult::PartlyParsed:
      Debug::LogWarning("Profile: " + error);
      if (reason) *reason = error;
      if (partly) *partly = true;
      break;
    case JsonReadResult::NotParsed:
      Debug::LogWarning("Profile: " + error);
      if (reason) *reason = error;
      return nullptr;
  }
  // Runs for partly parsed records too, so both kinds leave here with their repeated songs merged.
  if (record->MergeDuplicateScores())
    Debug::LogWarning("Profile: best results named one song more than once; they were merged");
  return record;
}

// Parses into a separate record first, so a failure leaves the current one in place. Nothing is
// saved, marked as changed or announced here; that is left to the caller, for example through
// MarkUserDataChanged and AnnouceDataChanged.
bool ProfileHelper::DeserializeUserData(const std::string& text) {
  if (text.empty()) {
    SetRawUserData(PrepareNewUserData());
    return true;
  }
  auto record = ParseUserDataModel(text);
  if (!record) {
    Debug::LogError(kDeserializeError);
    return false;
  }
  SetRawUserData(std::move(record));
  return true;
}

std::shared_ptr<UserDataModel> ProfileHelper::PrepareNewUserData() const {
  auto record = std::make_shared<UserDataModel>();
  // During the first load isInitialized is still false, so this is kNeutralMaxLife, 20 lives. On a
  // later call, such as a retry after an unreadable file, it is the configured limit.
  record->life = MaxLife();
  record->diamond = kFreshDiamonds;
  record->listHighscore.clear();
  record->listBoughtSongs.clear();
  record->listFavoriteSongs.clear();
  record->lastsyncDevice = deviceId;
  return record;
}

// --- Saving ---

void ProfileHelper::MarkUserDataChanged() {
  // Without a record the flag stays down, or the periodic check would attempt a push that cannot
  // succeed in every period.
  if (rawUserData) isUserDataChanged = true;
}

// The common end of all profile saves. It leaves isUserDataChanged alone; only PushUserData clears
// that flag.
bool ProfileHelper::SaveUserData(bool) {
  if (!rawUserData) {
    Debug::LogWarning("Trying to save null data. No-go.");
    return false;
  }
  // Counts attempts, not successful writes: the number rises even when the file cannot be written,
  // so stored versions may skip values.
  ++rawUserData->dataVersion;
  rawUserData->lastsyncDevice = deviceId;
  if (userdataWritePath.empty()) userdataWritePath = FileUtilities::GetWritablePath(USER_DATA_FILE);
  return FileUtilities::SaveFileWithPassword(GetJSONString(*rawUserData), userdataWritePath,
                                             GameManager::ENCRYPTION_KEY(), true)
      .has_value();
}

bool ProfileHelper::SaveLocalUserData() {
  if (rawUserData) rawUserData->lastsyncDevice = deviceId;
  return SaveUserData();
}

// Saves and settles the dirty flag, which makes it the call to use when a pending change should
// count as done.
bool ProfileHelper::PushUserData() {
  if (!rawUserData) {
    Debug::LogWarning("Trying to push null data. No-go.");
    return false;
  }
  rawUserData->lastsyncDevice = deviceId;
  // Still changed when the file could not be written: the periodic check tries again.
  const bool saved = SaveLocalUserData();
  isUserDataChanged = !saved;
  return saved;
}

// Both calls write the file, so one pause raises dataVersion by two, for example from 7 to 9. The
// second call also clears the dirty flag if its write succeeds.
void ProfileHelper::OnApplicationPause(bool paused) {
  if (!rawUserData) return;
  SaveUserData();
  PushUserData();
}

// Answers false when there is no SceneManager, so diamond changes are then saved at once.
bool ProfileHelper::InGameplay() {
  return SceneManager::IsInstanceValid() && SceneManager::Instance().CurrentScene() == Scenes::OnManager;
}

// --- Diamonds and lives ---

int32_t ProfileHelper::CurrentDiamond() const { return isInitialized && rawUserData ? rawUserData->diamond : 0; }

void ProfileHelper::SetCurrentDiamond(int32_t value) {
  if (!isInitialized || !rawUserData) return;
  if (rawUserData->diamond == value) return;
  rawUserData->diamond = value;
  // Skipped in gameplay, where the change waits for the periodic check or a pause. The flag below
  // is set in either case, so a failed write here is tried again later.
  if (!InGameplay()) SaveLocalUserData();
  isUserDataChanged = true;
  // Announced last, so listeners that read CurrentDiamond() get the new value.
  MessageBus::Annouce(MSG_DIAMOND_CHANGED);
}

int32_t ProfileHelper::CurrentLife() const { return isInitialized && rawUserData ? rawUserData->life : 0; }

// Does not limit the value to MaxLife(); LivesManager caps its own catch-up. Unlike diamonds,
// lives are not written at once but only marked as changed.
void ProfileHelper::SetCurrentLife(int32_t value) {
  if (!isInitialized || !rawUserData) return;
  // Recorded even when nothing changes: setting 3 over 3 makes OldLife() return 3 and sends no
  // message.
  oldLife = rawUserData->life;
  rawUserData->life = value;
  if (oldLife == value) return;
  isUserDataChanged = true;
  MessageBus::Annouce(MSG_LIFE_CHANGED);
}

// Follows the link flag stored in the record, not the live Facebook session, so linking or
// unlinking moves the limit at once while the current lives stay as they are.
int32_t ProfileHelper::MaxLife() const {
  if (!isInitialized) return kNeutralMaxLife;
  const auto& config = GameManager::Instance().GameConfigs();
  return rawUserData && rawUserData->isLoggedInFacebook ? config.maxLifeLinkedUser : config.maxLifeGuestUser;
}

// The answer 0 means no start is known; LivesManager then sees a very long elapsed time and fills
// the lives up.
double ProfileHelper::LastLifeCountdownUnixTimeStamp() const {
  return isInitialized && rawUserData ? rawUserData->timeStartCountdown : 0;
}

// Before a record exists the value is dropped. LivesManager stores a start once per countdown and
// not per tick, so a running countdown does not mark the profile as changed every second.
void ProfileHelper::SetLastLifeCountdownUnixTimeStamp(double value) {
  if (!isInitialized || !rawUserData) return;
  if (rawUserData->timeStartCountdown == value) return;
  rawUserData->timeStartCountdown = value;
  isUserDataChanged = true;
}

// --- Experience and level ---

int32_t ProfileHelper::TotalExp() const { return rawUserData ? rawUserData->totalExp : -1; }

// An empty result can mean no record, no rule or no level reached. The method itself neither saves
// nor marks the record as changed.
std::vector<int32_t> ProfileHelper::AddExpForUser(int32_t expAdd, const ConfigUserLevel* table) {
  if (!rawUserData) return {};
  if (!SeamWired(GetSeams().addExp, "ProfileHelper::Seams::addExp")) return {};  // no experience added
  return GetSeams().addExp(*rawUserData, expAdd, table);
}

// Without a record or a rule the requested level comes back unchanged, so the return value does
// not show whether it was applied.
int32_t ProfileHelper::SetForceLevel(int32_t level) {
  if (!rawUserData) return level;
  if (!SeamWired(GetSeams().forceLevel, "ProfileHelper::Seams::forceLevel")) return level;  // level not set
  const int32_t set = GetSeams().forceLevel(*rawUserData, level, GameManager::Instance().LevelTable());
  SaveLocalUserData();
  return set;
}

// --- Best results and songs ---

ScoreList* ProfileHelper::ListHighScore() { return isInitialized && rawUserData ? &rawUserData->listHighscore : nullptr; }

// Does not mark the profile as changed; the caller does that with MarkUserDataChanged. The same
// holds for edits made through the pointer from ListHighScore.
void ProfileHelper::SetListHighScore(ScoreList list) {
  if (rawUserData) rawUserData->listHighscore = std::move(list);
}

const std::vector<std::string>* ProfileHelper::ListBoughtSongs() const {
  return rawUserData ? &rawUserData->listBoughtSongs : nullptr;
}

// The pointer leads into the current record, so it must not be kept across a reload or
// DeserializeUserData, which may destroy that record.
std::vector<std::string>* ProfileHelper::MutableListBoughtSongs() {
  return rawUserData ? &rawUserData->listBoughtSongs : nullptr;
}

std::vector<std::string>& ProfileHelper::ListFavoriteSongs() {
  if (rawUserData) return rawUserData->listFavoriteSongs;
  // Emptied on every call, so songs a caller added to this stand-by list do not show up for the
  // next one.
  noFavorites_.clear();
  return noFavorites_;
}

int32_t ProfileHelper::TotalStars() const { return HighScoreManager::Instance().TotalStars(); }
int32_t ProfileHelper::TotalCrowns() const { return HighScoreManager::Instance().TotalCrowns(); }

// --- Social link ---

bool ProfileHelper::IsLoggedInFacebook() const {
  if (!rawUserData) return false;
  // Either the stored link or a live session is enough here, while HasConnectedFacebook looks at
  // the stored link alone.
  return rawUserData->isLoggedInFacebook || FacebookManager::Instance().IsLogin();
}

bool ProfileHelper::HasConnectedFacebook() const { return rawUserData && rawUserData->isLoggedInFacebook; }

void ProfileHelper::LoginFacebook() {
  if (FacebookManager::Instance().IsLogin()) return;
  AnalyticsHelper::Instance().LogFBLogin();
  // The callback captures nothing, so a late answer does not depend on this object. The record is
  // not linked here; LinkUserData sets that flag.
  FacebookManager::Instance().FBLogin([](const CallbackFromFacebook& answer) {
    MessageBus::Annouce(MessageBusType::FacebookLoggedIn);
    if (answer.result_code == 1)
      AnalyticsHelper::Instance().LogFacebookLoggedIn();
    else
      Debug::LogWarning("Log in facebook failed");
  });
}

void ProfileHelper::LogoutFacebook() {
  if (!FacebookManager::Instance().IsLogin()) return;
  FacebookManager::Instance().FBLogout();
  // From here MaxLife() gives the guest limit, while lives above it are kept.
  if (rawUserData) rawUserData->isLoggedInFacebook = false;
  MarkUserDataChanged();
  MessageBus::Annouce(MessageBusType::FacebookLoggedOut);
}

// The flag is set before the message goes out, so its listeners already see the linked user's life
// limit.
void ProfileHelper::LinkUserData() {
  if (rawUserData) rawUserData->isLoggedInFacebook = true;
  MarkUserDataChanged();
  MessageBus::Annouce(MessageBusType::UserDataLinked);
  FacebookManager::Instance().LoadFriends();
}

// Clears only the stored link: the Facebook session stays open and no message is sent.
void ProfileHelper::UnlinkUserData() {
  if (rawUserData) rawUserData->isLoggedInFacebook = false;
  MarkUserDataChanged();
}

// Sends all four messages whether or not the values differ, which suits a caller that has replaced
// the whole record. The life message can also start a countdown in LivesManager if none is running
// and lives are below the maximum.
void ProfileHelper::AnnouceDataChanged() {
  MessageBus::Annouce(MSG_DIAMOND_CHANGED);
  MessageBus::Annouce(MSG_LIFE_CHANGED);
  MessageBus::Annouce(MSG_STARS_CHANGED);
  MessageBus::Annouce(MSG_DATA_CHANGED);
}

}  // namespace tilefall
