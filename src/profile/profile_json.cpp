// JSON mappings of the profile records (kept in one file: the full JSON header is costly to compile).
#include <nlohmann/json.hpp>

#include "core/json/json_record_text_impl.h"
#include "profile/cloud_data_model.h"
#include "profile/score_item_model.h"
#include "profile/user_data_model.h"

namespace tilefall {
namespace {

// A list member read element by element, so one damaged element costs only
// itself. False when the member or some element did not fit.
template <typename Element, typename ReadElement>
bool ReadList(const nlohmann::json& j, const char* key, std::vector<Element>& out, ReadElement readElement) {
  const auto it = j.find(key);
  if (it == j.end() || it->is_null()) return true;
  if (!it->is_array()) return false;
  bool ok = true;
  std::vector<Element> list;
  list.reserve(it->size());
  for (const auto& element : *it) {
    Element value{};
    if (readElement(element, value))
      list.push_back(std::move(value));
    else
      ok = false;
  }
  out = std::move(list);
  return ok;
}

bool ReadString(const nlohmann::json& element, std::string& out) {
  if (!element.is_string()) return false;
  out = element.get<std::string>();
  return true;
}

// An item whose members partly fit is kept with what did fit.
bool ReadScoreFields(const nlohmann::json& element, ScoreItemModel& item) {
  if (!element.is_object()) return false;
  JsonMemberReader read(element);
  read("highestScore", item.highestScore);
  read("highestStar", item.highestStar);
  read("highestCrown", item.highestCrown);
  read("itemName", item.itemName);
  return read.ok();
}

bool ReadScore(const nlohmann::json& element, std::shared_ptr<ScoreItemModel>& out) {
  if (!element.is_object()) return false;
  out = std::make_shared<ScoreItemModel>();
  return ReadScoreFields(element, *out);
}

nlohmann::json OptionalText(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

}  // namespace

void to_json(nlohmann::json& j, const ScoreItemModel& item) {
  j = {{"highestScore", item.highestScore},
       {"highestStar", item.highestStar},
       {"highestCrown", item.highestCrown},
       {"itemName", item.itemName}};
}

void from_json(const nlohmann::json& j, ScoreItemModel& item) {
  if (!ReadScoreFields(j, item)) throw JsonMappingError("score item does not fit");
}

void to_json(nlohmann::json& j, const UserDataModel& user) {
  nlohmann::json scores = nlohmann::json::array();
  for (const auto& item : user.listHighscore)
    if (item) scores.push_back(*item);
  j = nlohmann::json::object();
  j["totalExp"] = user.totalExp;
  j["level"] = user.level;
  j["life"] = user.life;
  j["diamond"] = user.diamond;
  j["listHighscore"] = std::move(scores);
  j["listBoughtSongs"] = user.listBoughtSongs;
  j["listFavoriteSongs"] = user.listFavoriteSongs;
  j["isLoggedInFacebook"] = user.isLoggedInFacebook;
  j["timeStartCountdown"] = user.timeStartCountdown;
  j["achievementPropertiesValueCSV"] = OptionalText(user.achievementPropertiesValueCSV);
  j["achievementUnlockedAndClaimedCSV"] = OptionalText(user.achievementUnlockedAndClaimedCSV);
  j["wins"] = user.wins;
  j["loses"] = user.loses;
  j["battleRating"] = user.battleRating;
  j["lastsyncDevice"] = user.lastsyncDevice;
  j["dataVersion"] = user.dataVersion;
  j["modelVersion"] = user.modelVersion;
}

void from_json(const nlohmann::json& j, UserDataModel& user) {
  JsonMemberReader read(j);
  read("totalExp", user.totalExp);
  read("level", user.level);
  read("life", user.life);
  read("diamond", user.diamond);
  std::vector<std::string> failed;
  if (!ReadList(j, "listHighscore", user.listHighscore, ReadScore)) failed.emplace_back("listHighscore");
  if (!ReadList(j, "listBoughtSongs", user.listBoughtSongs, ReadString)) failed.emplace_back("listBoughtSongs");
  if (!ReadList(j, "listFavoriteSongs", user.listFavoriteSongs, ReadString)) failed.emplace_back("listFavoriteSongs");
  read("isLoggedInFacebook", user.isLoggedInFacebook);
  read("timeStartCountdown", user.timeStartCountdown);
  std::string text;
  if (const auto it = j.find("achievementPropertiesValueCSV"); it != j.end() && !it->is_null()) {
    if (ReadString(*it, text)) user.achievementPropertiesValueCSV = text;
    else failed.emplace_back("achievementPropertiesValueCSV");
  }
  if (const auto it = j.find("achievementUnlockedAndClaimedCSV"); it != j.end() && !it->is_null()) {
    if (ReadString(*it, text)) user.achievementUnlockedAndClaimedCSV = text;
    else failed.emplace_back("achievementUnlockedAndClaimedCSV");
  }
  read("wins", user.wins);
  read("loses", user.loses);
  read("battleRating", user.battleRating);
  read("lastsyncDevice", user.lastsyncDevice);
  read("dataVersion", user.dataVersion);
  read("modelVersion", user.modelVersion);
  for (const auto& name : read.failedMembers()) failed.push_back(name);
  if (failed.empty()) return;
  std::string names;
  for (const auto& name : failed) names += (names.empty() ? "" : ", ") + name;
  throw JsonMappingError("members of the wrong type: " + names);
}

TILEFALL_JSON_TEXT(UserDataModel)
TILEFALL_JSON_TEXT(ScoreItemModel)

}  // namespace tilefall
