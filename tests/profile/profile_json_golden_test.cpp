// The exact text of the profile records and of the cloud copy's parameters, so a
// change in how records are mapped cannot change a stored file unnoticed.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/json/json_record_text.h"
#include "profile/cloud_data_model.h"
#include "profile/cloud_function.h"
#include "profile/score_item_model.h"
#include "profile/user_data_model.h"

namespace tilefall {
namespace {

// The values are chosen for the edges of the format: the largest int32_t, a negative life, a quote
// and a newline that need escaping, a non-ASCII name, an empty list and a null score entry.
// achievementUnlockedAndClaimedCSV stays unset to show how a missing optional is written.
UserDataModel FullUser() {
  UserDataModel user;
  user.totalExp = 1234;
  user.level = 7;
  user.life = -1;
  user.diamond = 2147483647;
  user.listHighscore = {std::make_shared<ScoreItemModel>(ScoreItemModel{900, 3, 1, "twinkle"}), nullptr,
                        std::make_shared<ScoreItemModel>(ScoreItemModel{5, 0, 0, "Caf\xc3\xa9"})};
  user.listBoughtSongs = {"a", "b\"q"};
  user.listFavoriteSongs = {};
  user.isLoggedInFacebook = true;
  // A quarter is exact in binary, so the printed number has no rounding digits.
  user.timeStartCountdown = 1700000000.25;
  user.achievementPropertiesValueCSV = "1,2\n3";
  user.wins = 4;
  user.loses = 5;
  user.battleRating = 6;
  user.lastsyncDevice = "dev-1";
  user.dataVersion = 9;
  user.modelVersion = 2;
  return user;
}

TEST(ProfileJsonGoldenTest, ProfileTextIsPinned) {
  const std::string text = JsonText<UserDataModel>::Write(FullUser());
  // Keys come out in alphabetical order, so reordering the struct's fields does not alter the
  // text, but renaming a key does. The line with the accented name is an ordinary literal because
  // raw literals do not interpret \x escapes; its two bytes are written as UTF-8, not as an escape
  // sequence.
  EXPECT_EQ(text,
            R"({"achievementPropertiesValueCSV":"1,2\n3","achievementUnlockedAndClaimedCSV":null,"battleRating":6,)"
            R"("dataVersion":9,"diamond":2147483647,"isLoggedInFacebook":true,"lastsyncDevice":"dev-1","level":7,)"
            R"("life":-1,"listBoughtSongs":["a","b\"q"],"listFavoriteSongs":[],"listHighscore":[{"highestCrown":1,)"
            R"("highestScore":900,"highestStar":3,"itemName":"twinkle"},{"highestCrown":0,"highestScore":5,)"
            "\"highestStar\":0,\"itemName\":\"Caf\xc3\xa9\"}],"
            R"("loses":5,"modelVersion":2,"timeStartCountdown":1700000000.25,"totalExp":1234,"wins":4})");
  // The text is read back and written again to show that it is stable. The score list shrinks from
  // three entries to two, since the null one left no trace in the text.
  UserDataModel back;
  std::string error;
  ASSERT_EQ(JsonText<UserDataModel>::Read(text, back, error), JsonReadResult::Ok) << error;
  EXPECT_EQ(JsonText<UserDataModel>::Write(back), text);
  EXPECT_EQ(back.listHighscore.size(), 2u) << "the empty entry is not written";

  // Pins the defaults a file falls back to when keys are absent: level 100 and 999999 experience,
  // but 0 lives and diamonds. The countdown start keeps its decimal point as a double.
  EXPECT_EQ(JsonText<UserDataModel>::Write(UserDataModel()),
            R"({"achievementPropertiesValueCSV":null,"achievementUnlockedAndClaimedCSV":null,"battleRating":0,)"
            R"("dataVersion":0,"diamond":0,"isLoggedInFacebook":false,"lastsyncDevice":"","level":100,"life":0,)"
            R"("listBoughtSongs":[],"listFavoriteSongs":[],"listHighscore":[],"loses":0,"modelVersion":0,)"
            R"("timeStartCountdown":0.0,"totalExp":999999,"wins":0})");
  EXPECT_EQ(JsonText<ScoreItemModel>::Write(ScoreItemModel{-1, 2, 3, "x"}),
            R"({"highestCrown":3,"highestScore":-1,"highestStar":2,"itemName":"x"})");
}

// The cloud copy uses its own key names, such as exp for totalExp and diamonds for diamond. Unlike
// the profile file, an unset achievement text is sent as an empty string, and modelVersion is not
// sent. The last two arguments are crowns 11 and stars 12, in that order.
TEST(ProfileJsonGoldenTest, CloudParametersArePinned) {
  const CloudDataModel cloud = CloudRecordOf(FullUser(), "u1", "Ann", 11, 12);
  EXPECT_EQ(CloudPushParameters(cloud).dump(),
            R"({"achievementPropertyData":"1,2\n3","achievementUnlockData":"","battleRating":6,"boughtSongs":["a","b\"q"],)"
            R"("crowns":11,"dataVersion":9,"diamonds":2147483647,"exp":1234,"favoriteSongs":[],"highScores":[)"
            R"({"highestCrown":1,"highestScore":900,"highestStar":3,"itemName":"twinkle"},{"highestCrown":0,)"
            "\"highestScore\":5,\"highestStar\":0,\"itemName\":\"Caf\xc3\xa9\"}],"
            R"("lastsyncDevice":"dev-1","level":7,"life":-1,"lifeCountDownStartTime":1700000000.25,"loses":5,)"
            R"("stars":12,"superSongs":null,"supersongCompensated":1,"userId":"u1","userName":"Ann","wins":4})");
}

// The numbers and texts differ from member to member, so two swapped mappings would show. Replies
// name the achievement texts achievementPropertyCsv and achievementUnlockCsv, whereas the pushed
// parameters use achievementPropertyData and achievementUnlockData; the two directions cannot
// share one key list.
TEST(ProfileJsonGoldenTest, CloudReplyReadsEveryMemberByName) {
  const auto reply = nlohmann::json::parse(
      R"({"userId":"u","userName":"n","crowns":1,"stars":2,"highScores":[{"itemName":"s","highestScore":3}],)"
      R"("exp":4,"level":5,"life":6,"diamonds":7,"superSongs":["x"],"boughtSongs":["b"],"favoriteSongs":["f"],)"
      R"("lifeCountDownStartTime":8.5,"achievementPropertyCsv":"p","achievementUnlockCsv":"q","wins":9,)"
      R"("loses":10,"battleRating":11,"supersongCompensated":1,"lastsyncDevice":"d","dataVersion":12})");
  const CloudDataModel cloud = CloudRecordFromReply(reply);
  EXPECT_EQ(cloud.userId, "u");
  EXPECT_EQ(cloud.userName, "n");
  EXPECT_EQ(cloud.crowns, 1);
  EXPECT_EQ(cloud.stars, 2);
  ASSERT_EQ(cloud.highScores.size(), 1u);
  // Stars and crowns are absent from the reply's score entry and read as 0.
  EXPECT_EQ(cloud.highScores[0], (ScoreItemModel{3, 0, 0, "s"}));
  EXPECT_EQ(cloud.exp, 4);
  EXPECT_EQ(cloud.level, 5);
  EXPECT_EQ(cloud.life, 6);
  EXPECT_EQ(cloud.diamonds, 7);
  EXPECT_EQ(cloud.superSongs, (std::vector<std::string>{"x"}));
  EXPECT_EQ(cloud.boughtSongs, (std::vector<std::string>{"b"}));
  EXPECT_EQ(cloud.favoriteSongs, (std::vector<std::string>{"f"}));
  EXPECT_EQ(cloud.lifeCountDownStartTime, 8.5);
  EXPECT_EQ(cloud.achievementPropertyCsv, "p");
  EXPECT_EQ(cloud.achievementUnlockCsv, "q");
  EXPECT_EQ(cloud.wins, 9);
  EXPECT_EQ(cloud.loses, 10);
  EXPECT_EQ(cloud.battleRating, 11);
  EXPECT_EQ(cloud.supersongCompensated, 1);
  EXPECT_EQ(cloud.lastsyncDevice, "d");
  EXPECT_EQ(cloud.dataVersion, 12);

  // A member that does not fit keeps its default; one bad score refuses the whole list.
  const auto odd = CloudRecordFromReply(
      nlohmann::json::parse(R"({"level":"five","wins":2,"highScores":[{"itemName":"s"},{"highestScore":"x"}]})"));
  EXPECT_EQ(odd.level, 0);
  EXPECT_EQ(odd.wins, 2);
  // The first score would be fine alone, yet the second empties the list. The local profile reader
  // is more lenient and drops just the bad entry.
  EXPECT_TRUE(odd.highScores.empty());
  // A reply that is not an object gives a default record instead of throwing.
  EXPECT_EQ(CloudRecordFromReply(nlohmann::json::array()).wins, 0);
}

}  // namespace
}  // namespace tilefall
