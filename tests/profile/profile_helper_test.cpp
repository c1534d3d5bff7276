/*
 * Checks how the player's profile is loaded, changed, saved and rescued, mostly by writing a
 * profile file, starting the helper and comparing the record in memory with the file on disk. A
 * load can read the file whole, restore the last good copy, move a damaged file aside, or find the
 * file unreadable; in that last case there is no record and nothing may be written. Changes mark
 * the record and queue messages, while the save comes at once, at a periodic check or on pause,
 * depending on the value and the scene. The last two tests need no running world and check the
 * record's JSON form and its comparison with the cloud record.
 */
#include "profile/profile_helper.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "core/files/encryption.h"
#include "platform/debug.h"
#include "profile/cloud_data_model.h"
#include "profile_test_support.h"
#include "services/social/social_sdk.h"
#include "support/case_names.h"

namespace tilefall {
namespace {

using platform::LogCapture;

// Binary mode keeps the bytes as they are, which the comparisons of encrypted files rely on. A
// file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

class ProfileHelperTest : public testing::ProfileWorldTest {};

TEST_F(ProfileHelperTest, FirstStartWithoutAFileMakesAFreshProfileThatTheFirstSaveNumbersOne) {
  ProfileHelper& profile = StartProfile();
  ASSERT_TRUE(profile.IsUserDataLoaded());
  auto record = profile.RawUserData();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(profile.CurrentDiamond(), 20);
  EXPECT_EQ(profile.CurrentLife(), 20);
  EXPECT_EQ(record->totalExp, 999999);
  EXPECT_EQ(record->level, 100);
  EXPECT_TRUE(record->listHighscore.empty());
  EXPECT_TRUE(record->listBoughtSongs.empty());
  EXPECT_TRUE(record->listFavoriteSongs.empty());
  EXPECT_EQ(record->lastsyncDevice, kDevice);
  EXPECT_EQ(record->dataVersion, 0);
  EXPECT_FALSE(std::filesystem::exists(ProfilePath()));  // nothing written just by starting

  profile.SaveLocalUserData();
  // The version counts saves: it is 0 in a fresh record and the first save raises it to 1, in
  // memory and in the file alike.
  EXPECT_EQ(record->dataVersion, 1);
  auto stored = StoredProfile();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->dataVersion, 1);
  EXPECT_EQ(stored->diamond, 20);
  // Encrypted with the data password: the plain JSON is not in the file.
  EXPECT_EQ(ReadBytes(ProfilePath()).find("diamond"), std::string::npos);
}

TEST_F(ProfileHelperTest, MissingKeysKeepTheConstructorValues) {
  // Just two keys are given, so whatever else the record holds below comes from its constructor,
  // such as level 100 and 999999 experience.
  WriteProfileText(R"({"diamond":7,"life":3})");
  ProfileHelper& profile = StartProfile();
  auto record = profile.RawUserData();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->level, 100);
  EXPECT_EQ(record->totalExp, 999999);
  EXPECT_EQ(profile.CurrentDiamond(), 7);
  EXPECT_EQ(profile.CurrentLife(), 3);
  EXPECT_TRUE(record->listFavoriteSongs.empty());
  // An absent key leaves the optional without a value, which is not the same as an empty string.
  EXPECT_FALSE(record->achievementPropertiesValueCSV.has_value());
  EXPECT_TRUE(std::filesystem::exists(ProfilePath()));  // a readable file stays where it is
}

TEST_F(ProfileHelperTest, ReadsBeforeInitialisationAreNeutralAndWritesAreIgnored) {
  // The instance is used without being initialised, so there is no record behind it. What a caller
  // gets then differs by accessor: 0 diamonds, -1 experience, null for high scores and bought
  // songs, but an empty list for favourites.
  ProfileHelper& profile = ProfileHelper::Instance();
  EXPECT_EQ(profile.MaxLife(), 20);
  EXPECT_EQ(profile.CurrentDiamond(), 0);
  EXPECT_EQ(profile.TotalExp(), -1);
  EXPECT_EQ(profile.ListHighScore(), nullptr);
  EXPECT_EQ(profile.ListBoughtSongs(), nullptr);
  EXPECT_TRUE(profile.ListFavoriteSongs().empty());
  EXPECT_FALSE(profile.IsLoggedInFacebook());
  // Without a record the setters have nowhere to keep a value, so it is dropped and the balance
  // still reads 0 afterwards.
  profile.SetCurrentDiamond(99);
  profile.SetCurrentLife(5);
  EXPECT_EQ(profile.CurrentDiamond(), 0);
  profile.PushUserData();  // no record: warned, nothing written
  EXPECT_FALSE(std::filesystem::exists(ProfilePath()));
}

TEST_F(ProfileHelperTest, MaxLifeFollowsTheSocialLinkAfterInitialisation) {
  WriteProfileText(R"({"isLoggedInFacebook":true})");
  ProfileHelper& profile = ProfileHelper::Instance();
  // The two start-up steps are called apart to look between them. The link flag is in the file, so
  // the maximum stays 20 until the second step has loaded the record, and then becomes 30.
  profile.Initialize();
  EXPECT_EQ(profile.MaxLife(), 20);
  profile.InitializeUserData();
  EXPECT_EQ(profile.MaxLife(), 30);
  profile.UnlinkUserData();
  EXPECT_EQ(profile.MaxLife(), 20);
  EXPECT_TRUE(profile.IsUserDataChanged());
  // Counting begins after the unlink, so the single message expected below belongs to the link
  // call.
  CountMessages(MessageBusType::UserDataLinked);
  profile.LinkUserData();
  EXPECT_EQ(profile.MaxLife(), 30);
  StepFrames(2);
  EXPECT_EQ(delivered[MessageBusType::UserDataLinked], 1);
}

TEST_F(ProfileHelperTest, LevelIsAlwaysOneHundred) {
  WriteProfileText(R"({"level":7,"totalExp":12})");
  ProfileHelper& profile = StartProfile();
  // The stored level and the reported one part here: the record keeps the 7 from the file while
  // the accessor answers 100. Code that needs the stored level must read the record.
  EXPECT_EQ(profile.RawUserData()->level, 7);
  EXPECT_EQ(profile.Level(), 100);
  EXPECT_EQ(profile.TotalExp(), 12);
}

TEST_F(ProfileHelperTest, TheSameDiamondBalanceWrittenTwiceSavesAndAnnouncesOnce) {
  ProfileHelper& profile = StartProfile();
  CountMessages(MessageBusType::DiamondChanged);
  profile.SetCurrentDiamond(35);
  EXPECT_EQ(StoredProfile()->diamond, 35);  // saved at once outside gameplay
  EXPECT_EQ(StoredProfile()->dataVersion, 1);
  EXPECT_EQ(delivered[MessageBusType::DiamondChanged], 0);  // queued, not delivered inside the write
  StepFrames(2);
  EXPECT_EQ(delivered[MessageBusType::DiamondChanged], 1);

  // Writing an equal balance is no change, so it neither queues a message nor saves; the version
  // in the file stays at 1.
  profile.SetCurrentDiamond(35);
  StepFrames(2);
  EXPECT_EQ(delivered[MessageBusType::DiamondChanged], 1);
  EXPECT_EQ(StoredProfile()->dataVersion, 1);
}

TEST_F(ProfileHelperTest, DiamondsChangedDuringGameplayWaitForThePeriodicCheckOutsideGameplay) {
  GameManager::Instance().GameConfigs().timeSyncData = 10.0f;
  ProfileHelper& profile = StartProfile();
  EXPECT_FLOAT_EQ(profile.TimeToPushData(), 10.0f);
  // This scene counts as gameplay, where a diamond change is not saved at once but only marks the
  // record as changed.
  SceneManager::Instance().OpenScene(Scenes::OnManager);
  CountMessages(MessageBusType::DiamondChanged);

  profile.SetCurrentDiamond(50);
  EXPECT_TRUE(profile.IsUserDataChanged());
  StepSeconds(25, 0.25);  // two checks pass during gameplay
  // Gameplay holds back the save, not the message, so listeners still see the new balance during
  // play.
  EXPECT_EQ(delivered[MessageBusType::DiamondChanged], 1);
  EXPECT_FALSE(std::filesystem::exists(ProfilePath()));
  EXPECT_TRUE(profile.IsUserDataChanged());

  SceneManager::Instance().OpenScene(Scenes::Finish);
  // Checks recur every ten seconds, so this stretch holds one wherever the timer stood. Outside
  // gameplay that check writes the file and clears the changed flag.
  StepSeconds(10, 0.25);
  EXPECT_FALSE(profile.IsUserDataChanged());
  auto stored = StoredProfile();
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->diamond, 50);
  // Each save raises the version, so an equal number later proves that no check wrote the file,
  // which a comparison of the balance could not show.
  const int32_t version = stored->dataVersion;

  StepSeconds(30, 0.25);  // nothing changed: the checks write nothing
  EXPECT_EQ(StoredProfile()->dataVersion, version);
}

TEST_F(ProfileHelperTest, TheFirstLoadScreenAlsoHoldsThePeriodicSave) {
  GameManager::Instance().GameConfigs().timeSyncData = 5.0f;
  ProfileHelper& profile = StartProfile();
  SceneManager::Instance().OpenScene(Scenes::FirstLoad);
  // Lives are used because their setter does not save by itself; the file can then appear only
  // through a periodic check. At five seconds apart, two checks fall within the twelve seconds
  // below.
  profile.SetCurrentLife(4);
  StepSeconds(12, 0.25);
  EXPECT_FALSE(std::filesystem::exists(ProfilePath()));
  SceneManager::Instance().OpenScene(Scenes::Music_);
  StepSeconds(5, 0.25);
  EXPECT_EQ(StoredProfile()->life, 4);
}

TEST_F(ProfileHelperTest, LivesChangeMarksAndAnnouncesWithoutSaving) {
  ProfileHelper& profile = StartProfile();
  CountMessages(MessageBusType::LifeChanged);
  profile.SetCurrentLife(20);  // unchanged
  EXPECT_FALSE(profile.IsUserDataChanged());
  profile.SetCurrentLife(12);
  // The value before the change stays available, so a listener that gets the message later can
  // still compare 20 with 12.
  EXPECT_EQ(profile.OldLife(), 20);
  EXPECT_TRUE(profile.IsUserDataChanged());
  StepFrames(2);
  EXPECT_EQ(delivered[MessageBusType::LifeChanged], 1);
  // Unlike a diamond change outside gameplay, a change of lives waits for a later save.
  EXPECT_FALSE(std::filesystem::exists(ProfilePath()));
}

TEST_F(ProfileHelperTest, PauseAndResumeEachSaveTwice) {
  ProfileHelper& profile = StartProfile();
  engine().SetApplicationPaused(true);
  // A fresh record starts at version 0, so two saves on pause give 2, and two more on resume give
  // 4.
  EXPECT_EQ(StoredProfile()->dataVersion, 2);
  engine().SetApplicationPaused(false);
  EXPECT_EQ(StoredProfile()->dataVersion, 4);
  EXPECT_EQ(profile.RawUserData()->dataVersion, 4);
}

TEST_F(ProfileHelperTest, ChangeMessagesGoOutInOrder) {
  ProfileHelper& profile = StartProfile();
  std::vector<MessageBusType> order;
  // One handler per type, each with its own number, writes into the same vector, so the order is
  // visible across types and not only within one.
  for (auto type : {MessageBusType::DiamondChanged, MessageBusType::LifeChanged, MessageBusType::SongRecordChanged,
                    MessageBusType::UserDataChanged})
    MessageBus::Instance().Subscribe(type, MessageHandler(this, 100 + static_cast<int>(type),
                                                          [&order](const Message& m) { order.push_back(m.messageType); }));
  profile.AnnouceDataChanged();
  StepFrames(3);
  EXPECT_EQ(order, (std::vector<MessageBusType>{MessageBusType::DiamondChanged, MessageBusType::LifeChanged,
                                                 MessageBusType::SongRecordChanged, MessageBusType::UserDataChanged}));
}

TEST_F(ProfileHelperTest, AFailedSocialLoginStillAnnouncesAndLeavesTheLinkFlagAlone) {
  ProfileHelper& profile = StartProfile();
  CountMessages(MessageBusType::FacebookLoggedIn);
  LogCapture log;
  profile.LoginFacebook();
  // The login stays pending until the test answers it, so nothing has been announced or decided at
  // this point.
  ASSERT_EQ(SocialSdk::Instance().PendingLogins(), 1u);
  auto denied = std::make_shared<SocialResult>();
  denied->error = "denied";
  SocialSdk::Instance().AnswerLogin(denied);
  EXPECT_TRUE(log.Contains("Log in facebook failed"));
  StepFrames(2);
  // The message goes out after a failure too. It says that the attempt has ended, not that it
  // succeeded, so a listener has to ask for the login state.
  EXPECT_EQ(delivered[MessageBusType::FacebookLoggedIn], 1);
  EXPECT_FALSE(profile.HasConnectedFacebook());
  EXPECT_FALSE(profile.IsLoggedInFacebook());
}

TEST_F(ProfileHelperTest, ALiveLoginCountsAsLoggedInUntilLogout) {
  ProfileHelper& profile = StartProfile();
  profile.LoginFacebook();
  auto accepted = std::make_shared<SocialResult>();
  // A result with no error set counts as accepted.
  accepted->rawResult = "{}";
  SocialSdk::Instance().AnswerLogin(accepted);
  EXPECT_TRUE(profile.IsLoggedInFacebook());
  EXPECT_FALSE(profile.HasConnectedFacebook());  // the link flag comes only from linking
  // The higher maximum of 30 depends on the link flag in the record and not on the live session,
  // so logging in alone leaves it at 20.
  EXPECT_EQ(profile.MaxLife(), 20);
  CountMessages(MessageBusType::FacebookLoggedOut);
  profile.LogoutFacebook();
  EXPECT_FALSE(profile.IsLoggedInFacebook());
  // Logging out marks the record for the next save even though the link flag was never set here.
  EXPECT_TRUE(profile.IsUserDataChanged());
  StepFrames(2);
  EXPECT_EQ(delivered[MessageBusType::FacebookLoggedOut], 1);
}

// One kind of damage. The text is a string view so that it can carry a NUL byte, and the flag
// tells whether it is encrypted before it is written or stored raw. The expected error is a part
// of the logged line, not the whole line.
struct DamagedCase {
  const char* name;
  bool encrypt;
  std::string_view text;
  const char* expectedError;
};

// The parameter interface is added to the existing fixture. Deriving from TestWithParam instead
// would bring in a second test base class.
class DamagedProfileTest : public testing::ProfileWorldTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedProfileTest, IsMovedAsideAndAFreshProfileTakesItsPlace) {
  const DamagedCase& c = GetParam();
  if (c.encrypt) {
    WriteProfileText(std::string(c.text));
  } else {
    std::ofstream(ProfilePath(), std::ios::binary) << c.text;
  }
  // The bytes are taken before the start because loading moves the file away; they later prove
  // that it was moved unchanged.
  const std::string original = ReadBytes(ProfilePath());
  LogCapture log;
  ProfileHelper& profile = StartProfile();
  EXPECT_TRUE(log.ContainsSubstring(c.expectedError)) << c.name;
  // No profile has been read whole in this folder, so there is no copy to restore and a fresh
  // profile with 20 diamonds is the way out.
  EXPECT_TRUE(log.ContainsSubstring("there is no last good copy")) << c.name;
  EXPECT_EQ(profile.CurrentDiamond(), 20);
  EXPECT_TRUE(profile.IsUserDataLoaded());

  const auto aside = FilesStartingWith("userdata.unreadable-");
  // Exactly one file must match, and the check is fatal because the next line indexes the list.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(ReadBytes(dataDir() + "/" + aside[0]), original);
  EXPECT_FALSE(std::filesystem::exists(ProfilePath()));

  profile.SetCurrentDiamond(21);  // the next save writes a new file; the old one stays aside
  EXPECT_EQ(StoredProfile()->diamond, 21);
  EXPECT_EQ(ReadBytes(dataDir() + "/" + aside[0]), original);
}

// The cases fail at different stages: decryption, JSON syntax, the top-level type, and the range
// of a number. The NUL case passes its length explicitly, since a view made from the bare literal
// would end at the NUL. Its JSON text is 15 bytes long, so the NUL is byte 16, counted from one,
// as the message says.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedProfileTest,
    ::testing::Values(
        DamagedCase{"not cipher text", false, "this is no base64 !!", "is damaged (it does not decrypt)"},
        DamagedCase{"other password", false, "U2RefHCsJ70uAqItVPFvtOyvr2lkep0hxPJukHZ5z6z1",
                    "is damaged (it does not decrypt)"},
        DamagedCase{"not JSON", true, "{\"diamond\":5", "is damaged (not valid JSON"},
        DamagedCase{"an array", true, "[1,2,3]", "is damaged (not a JSON object"},
        // Beyond double range: the JSON library's out_of_range error, not only its parse_error.
        DamagedCase{"number out of range", true, R"({"diamond":1e999})", "is damaged (a number out of range)"},
        // A raw NUL byte is never JSON: the text before it must not read as the profile.
        DamagedCase{"NUL byte", true, std::string_view("{\"diamond\":999}\0garbage", 24),
                    "is damaged (not valid JSON (a NUL byte at byte 16))"},
        // Encrypted nothing is no content: it reads as a file that does not decrypt.
        DamagedCase{"empty text", true, "", "is damaged (it does not decrypt)"}),
    testing::CaseNameFrom(&DamagedCase::name));

// The last profile that read whole is kept as "userdata.lastgood", the same
// bytes; a damaged profile is moved aside and that copy takes its place, with one
// line naming both files.
class LastGoodProfileTest : public testing::ProfileWorldTest {
 protected:
  // The suffix is added to the full profile path, so the copy lies in the same folder as the
  // profile.
  std::string LastGoodPath() const { return ProfilePath() + ProfileHelper::kLastGoodSuffix; }
};

TEST_F(LastGoodProfileTest, EachLoadThatReadsWholeKeepsItsBytesAsTheLastGoodCopy) {
  ProfileHelper& profile = StartProfile();
  EXPECT_FALSE(std::filesystem::exists(LastGoodPath()));  // a fresh profile has nothing to keep yet
  // Outside gameplay this write saves at once, which gives the next load a whole file to read and
  // keep.
  profile.SetCurrentDiamond(31);
  ASSERT_TRUE(profile.RetryLoadLocalUserData());  // the next start
  EXPECT_EQ(ReadBytes(LastGoodPath()), ReadBytes(ProfilePath()));
  // Saves alone leave the copy as it was; the next load that reads whole renews it.
  profile.SetCurrentDiamond(32);
  EXPECT_NE(ReadBytes(LastGoodPath()), ReadBytes(ProfilePath()));
  ASSERT_TRUE(profile.RetryLoadLocalUserData());
  EXPECT_EQ(ReadBytes(LastGoodPath()), ReadBytes(ProfilePath()));
  EXPECT_TRUE(FilesStartingWith("userdata.unreadable-").empty());
}

TEST_F(LastGoodProfileTest, ADamagedProfileIsMovedAsideAndTheLastGoodCopyRestored) {
  // The damage is a member of the wrong type, text that is cut off, and an array. The first would
  // still give a partial record, but with a good copy at hand the copy is preferred to a profile
  // that has lost a value.
  for (const char* damage : {R"({"diamond":"lots"})", "{\"diamond\":", "[]"}) {
    // Each round writes a good profile and loads it first, so that the last good copy exists
    // before the damage is done.
    WriteProfileText(R"({"diamond":41})");
    ProfileHelper& profile = StartProfile();
    const std::string good = ReadBytes(ProfilePath());
    ASSERT_EQ(ReadBytes(LastGoodPath()), good);
    WriteProfileText(damage);
    const std::string damaged = ReadBytes(ProfilePath());

    LogCapture log;
    ASSERT_TRUE(profile.RetryLoadLocalUserData());
    EXPECT_EQ(profile.LoadResult(), ProfileHelper::UserDataLoadResult::Restored) << damage;
    EXPECT_EQ(profile.CurrentDiamond(), 41) << damage;
    // The restored file is compared byte for byte, so it is the kept copy itself and not a new
    // save of the record, which would have raised the version.
    EXPECT_EQ(ReadBytes(ProfilePath()), good) << damage;
    const auto aside = FilesStartingWith("userdata.unreadable-");
    ASSERT_EQ(aside.size(), 1u) << damage;
    const std::string asidePath = dataDir() + "/" + aside[0];
    EXPECT_EQ(ReadBytes(asidePath), damaged);
    // A line counts when it names both the file moved aside and the restored copy. The sum must be
    // 1: the event is reported, and reported once.
    int lines = 0;
    for (const auto& line : log.Lines())
      lines += line.text.find(asidePath) != std::string::npos &&
               line.text.find("the last good copy " + LastGoodPath() + " is restored as " + ProfilePath()) !=
                   std::string::npos;
    EXPECT_EQ(lines, 1) << damage;
    // The next round again expects exactly one file aside, so this one has to go.
    std::filesystem::remove(asidePath);
  }
}

TEST_F(LastGoodProfileTest, WhenBothCopiesAreDamagedBothAreMovedAsideAndANewProfileStarts) {
  // The two files fail in different ways: the profile decrypts but has a member of the wrong type,
  // while the copy does not decrypt at all.
  WriteProfileText(R"({"diamond":"lots"})");
  std::ofstream(LastGoodPath(), std::ios::binary) << "not cipher text";
  LogCapture log;
  ProfileHelper& profile = StartProfile();
  EXPECT_EQ(profile.LoadResult(), ProfileHelper::UserDataLoadResult::MovedAside);
  // The two prefixes do not overlap, because the name of the copy has "lastgood" before
  // "unreadable", so each count covers one file.
  EXPECT_EQ(FilesStartingWith("userdata.unreadable-").size(), 1u);
  EXPECT_EQ(FilesStartingWith("userdata.lastgood.unreadable-").size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(LastGoodPath()));
  EXPECT_TRUE(log.ContainsSubstring("the last good copy " + LastGoodPath() + " is damaged too (it does not decrypt)"));
  EXPECT_TRUE(profile.IsUserDataLoaded());
}

// A profile file that is there but cannot be read (here a folder in its place;
// as another user, also a file without read permission) is not a missing one: no
// fresh profile, nothing written over it, and a retry reads it again.
TEST_F(ProfileHelperTest, AProfileThatCannotBeReadIsNeitherReplacedNorWrittenOverAndIsReadAgainOnRetry) {
  // A folder at this path exists but cannot be read as a file, and unlike missing permissions this
  // also holds for root.
  std::filesystem::create_directory(ProfilePath());
  LogCapture log;
  ProfileHelper& profile = ProfileHelper::Instance();
  profile.Initialize();
  // The optional tells a callback that never ran from one that ran and reported false.
  std::optional<bool> completed;
  profile.InitializeUserData([&](bool ok) { completed = ok; });
  EXPECT_EQ(completed, std::optional<bool>(false));
  EXPECT_EQ(profile.LoadResult(), ProfileHelper::UserDataLoadResult::Unreadable);
  EXPECT_FALSE(profile.IsUserDataLoaded());
  EXPECT_EQ(profile.RawUserData(), nullptr);
  EXPECT_TRUE(log.ContainsSubstring("Cannot read file " + ProfilePath()));
  // With no record in memory this save must do nothing; a fresh profile written here would replace
  // data that may be readable later.
  profile.SaveLocalUserData();
  EXPECT_TRUE(std::filesystem::is_directory(ProfilePath()));
  // Moving aside is for content that was read and found damaged. Here nothing was read, so the
  // entry stays where it is.
  EXPECT_TRUE(FilesStartingWith("userdata.unreadable-").empty());
  // The file layer refuses the write too, whoever asks.
  EXPECT_FALSE(FileUtilities::SaveFile(std::string_view("{}"), ProfilePath(), true));
  EXPECT_TRUE(log.ContainsSubstring("it is there but could not be read, so it is not written over"));

  // Once the file can be read, the retry loads it and saving works again.
  std::filesystem::remove(ProfilePath());
  // The file is encrypted by hand and written through a plain stream, so the file layer that has
  // just refused a write to this path is not involved.
  std::ofstream(ProfilePath(), std::ios::binary)
      << Encryption::Encrypt(R"({"diamond":77})", GameManager::ENCRYPTION_KEY());
  EXPECT_TRUE(profile.RetryLoadLocalUserData());
  EXPECT_EQ(profile.LoadResult(), ProfileHelper::UserDataLoadResult::Loaded);
  EXPECT_EQ(profile.CurrentDiamond(), 77);
  // The successful retry also lifts the block on writing: the same setter that saves in normal use
  // reaches the disk again.
  profile.SetCurrentDiamond(78);
  EXPECT_EQ(StoredProfile()->diamond, 78);
}

TEST_F(ProfileHelperTest, AProfileWithoutReadPermissionIsUnreadableNotMissing) {
  // Root can read a file whatever its permission bits, so the state this test needs cannot be set
  // up for that user.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold back root";
  WriteProfileText(R"({"diamond":5})");
  std::filesystem::permissions(ProfilePath(), std::filesystem::perms::none);
  ProfileHelper& profile = StartProfile();
  EXPECT_EQ(profile.LoadResult(), ProfileHelper::UserDataLoadResult::Unreadable);
  profile.SaveLocalUserData();
  // Access is given back so that the file can be read for the check. The 5 shows that the save
  // above did not replace the original.
  std::filesystem::permissions(ProfilePath(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(StoredProfile()->diamond, 5);
}

TEST_F(ProfileHelperTest, MembersOfTheWrongTypeKeepTheRestAndTheOriginalAside) {
  // Damage inside single members does not cost the whole record when there is no good copy. The
  // number among the song names and the 7 among the scores are dropped, and their neighbours stay.
  WriteProfileText(R"({"diamond":"lots","life":9,"listBoughtSongs":["a",5,"b"],"listHighscore":[{"itemName":"x","highestScore":4},7]})");
  LogCapture log;
  ProfileHelper& profile = StartProfile();
  auto record = profile.RawUserData();
  EXPECT_EQ(record->life, 9);
  // A diamond value of the wrong type becomes 0, not the 20 that a missing key would leave.
  EXPECT_EQ(record->diamond, 0);
  EXPECT_EQ(record->listBoughtSongs, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(record->listHighscore.size(), 1u);
  EXPECT_EQ(record->listHighscore[0]->highestScore, 4);
  // The record is in use, yet the original is kept too, because the next save would write the
  // profile without the dropped values.
  EXPECT_EQ(FilesStartingWith("userdata.unreadable-").size(), 1u);
  EXPECT_TRUE(log.ContainsSubstring("listBoughtSongs"));
}

TEST_F(ProfileHelperTest, TwoBestResultsForOneSongMergeIntoTheBestOfEach) {
  // Each figure is merged by itself: for s1 the score is the larger of 100 and 80, the stars of 1
  // and 3, the crowns of 0 and 2. The result 100, 3, 2 matches neither entry alone. It keeps the
  // place of the first s1, and s2 has zeros for its missing keys.
  WriteProfileText(R"({"listHighscore":[{"itemName":"s1","highestScore":100,"highestStar":1,"highestCrown":0},)"
                   R"({"itemName":"s2","highestScore":5},)"
                   R"({"itemName":"s1","highestScore":80,"highestStar":3,"highestCrown":2}]})");
  ProfileHelper& profile = StartProfile();
  const ScoreList& list = *profile.ListHighScore();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(*list[0], (ScoreItemModel{100, 3, 2, "s1"}));
  EXPECT_EQ(*list[1], (ScoreItemModel{5, 0, 0, "s2"}));
}

TEST_F(ProfileHelperTest, DeserializeKeepsTheRecordWhenTheTextIsNoProfile) {
  ProfileHelper& profile = StartProfile();
  auto before = profile.RawUserData();
  LogCapture log;
  EXPECT_FALSE(profile.DeserializeUserData("nonsense"));
  EXPECT_TRUE(log.Contains("Could not de-serialize user data..."));
  // Pointers are compared, so the record must be the same object and not merely an equal one.
  // Failed text must not disturb references that others hold.
  EXPECT_EQ(profile.RawUserData(), before);
  // Empty text is not an error: it gives a new record with the constructor's values, so the
  // pointer changes and the balance is 20.
  EXPECT_TRUE(profile.DeserializeUserData(""));
  EXPECT_NE(profile.RawUserData(), before);
  EXPECT_EQ(profile.RawUserData()->diamond, 20);
}

TEST(ProfileRecordTest, JsonRoundTripKeepsEveryField) {
  UserDataModel user;
  user.totalExp = 5;
  user.level = 3;
  user.life = 11;
  user.diamond = 42;
  user.listHighscore.push_back(std::make_shared<ScoreItemModel>(ScoreItemModel{900, 2, 1, "twinkle"}));
  user.listBoughtSongs = {"a", "b"};
  user.listFavoriteSongs = {"c"};
  user.isLoggedInFacebook = true;
  // The half second checks that the fraction survives, which a whole-number field would lose.
  user.timeStartCountdown = 1700000000.5;
  // One optional is set and the other left empty, so a value and a null both pass through the
  // text.
  user.achievementPropertiesValueCSV = "1,2";
  user.wins = 4;
  user.loses = 6;
  user.battleRating = 7;
  user.lastsyncDevice = "dev";
  user.dataVersion = 9;
  const std::string text = ProfileHelper::GetJSONString(user);
  // None of the values contains a space, so a space could come only from the formatting.
  EXPECT_EQ(text.find(' '), std::string::npos);  // compact
  EXPECT_NE(text.find("\"achievementUnlockedAndClaimedCSV\":null"), std::string::npos);
  auto back = ProfileHelper::ParseUserDataModel(text);
  ASSERT_NE(back, nullptr);
  // Serialising the parsed record again compares all the written fields in one step. The score
  // entries are held by pointer, so the next line compares what they point to.
  EXPECT_EQ(ProfileHelper::GetJSONString(*back), text);
  EXPECT_EQ(*back->listHighscore[0], *user.listHighscore[0]);
  EXPECT_DOUBLE_EQ(back->timeStartCountdown, 1700000000.5);

  auto empty = ProfileHelper::ParseUserDataModel("");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->level, 100);
  EXPECT_TRUE(empty->listHighscore.empty());
}

TEST(ProfileRecordTest, CloudRecordEqualsComparesTheSyncedFields) {
  UserDataModel user;
  user.level = 4;
  user.diamond = 10;
  user.listBoughtSongs = {"a", "b"};
  CloudDataModel cloud;
  cloud.level = 4;
  cloud.diamonds = 10;
  cloud.boughtSongs = {"a", "b"};
  cloud.life = 99;  // not compared
  EXPECT_TRUE(cloud.Equals(user));
  // The same songs in another order count as a difference: the lists are compared element by
  // element, not as sets.
  cloud.boughtSongs = {"b", "a"};
  EXPECT_FALSE(cloud.Equals(user));
}

}  // namespace
}  // namespace tilefall
