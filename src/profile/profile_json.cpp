// JSON mappings of the profile records and of the cloud copy (kept in one file:
// the full JSON header is costly to compile).
#include <nlohmann/json.hpp>

#include "core/json/json_member_reader.h"
#include "core/json/json_member_writer.h"
#include "core/json/json_record_text_impl.h"
#include "profile/cloud_data_model.h"
#include "profile/score_item_model.h"
#include "profile/user_data_model.h"

namespace tilefall {
namespace {

// Every stored member of each record, in declaration order.
#define TILEFALL_SCORE_ITEM_FIELDS(X) X(highestScore) X(highestStar) X(highestCrown) X(itemName)
// clang-format off
#define TILEFALL_USER_DATA_FIELDS(X)                                                                          \
  X(totalExp) X(level) X(life) X(diamond) X(listHighscore) X(listBoughtSongs) X(listFavoriteSongs)            \
  X(isLoggedInFacebook) X(timeStartCountdown) X(achievementPropertiesValueCSV)                                 \
  X(achievementUnlockedAndClaimedCSV) X(wins) X(loses) X(battleRating) X(lastsyncDevice) X(dataVersion)        \
  X(modelVersion)
#define TILEFALL_CLOUD_DATA_FIELDS(X)                                                                         \
  X(userId) X(userName) X(crowns) X(stars) X(highScores) X(exp) X(level) X(life) X(diamonds) X(superSongs)    \
  X(boughtSongs) X(favoriteSongs) X(lifeCountDownStartTime) X(achievementPropertyCsv) X(achievementUnlockCsv) \
  X(wins) X(loses) X(battleRating) X(supersongCompensated) X(lastsyncDevice) X(dataVersion)
// clang-format on

// The player's lists are read element by element, so one damaged element costs
// only itself (a best result counts as damaged when any of its members does not
// fit). An empty best-result entry is left out of the file.
constexpr JsonMemberRules kProfileRules{.listsKeepFittingElements = true};

}  // namespace

TILEFALL_JSON_MEMBERS(ScoreItemModel, TILEFALL_SCORE_ITEM_FIELDS, JsonMemberRules{})
TILEFALL_JSON_MEMBERS(UserDataModel, TILEFALL_USER_DATA_FIELDS, kProfileRules)
TILEFALL_JSON_MEMBERS(CloudDataModel, TILEFALL_CLOUD_DATA_FIELDS, JsonMemberRules{})

TILEFALL_JSON_TEXT(UserDataModel)
TILEFALL_JSON_TEXT(ScoreItemModel)

}  // namespace tilefall
