/*
 * Finds and deduplicates the best results in a profile's score list. Both operations walk the list
 * in order and step over null entries, so the first item with a given name is the one that counts.
 */
#include "profile/user_data_model.h"

#include <algorithm>
#include <unordered_map>

namespace tilefall {

UserDataModel::UserDataModel() = default;

std::shared_ptr<ScoreItemModel> UserDataModel::FindScore(const std::string& itemName) const {
  for (const auto& item : listHighscore)
    if (item && item->itemName == itemName) return item;
  return nullptr;
}

bool UserDataModel::MergeDuplicateScores() {
  std::unordered_map<std::string, ScoreItemModel*> first;
  first.reserve(listHighscore.size());
  bool merged = false;
  ScoreList kept;
  kept.reserve(listHighscore.size());
  for (auto& item : listHighscore) {
    if (!item) {
      merged = true;
      continue;
    }
    // Later duplicates are folded into the first item in place, so other holders of that shared
    // item see the better values: stars 2 and 3 become 3. A dropped null entry also makes the
    // result true.
    auto [it, inserted] = first.emplace(item->itemName, item.get());
    if (inserted) {
      kept.push_back(item);
      continue;
    }
    ScoreItemModel& target = *it->second;
    target.highestScore = std::max(target.highestScore, item->highestScore);
    target.highestStar = std::max(target.highestStar, item->highestStar);
    target.highestCrown = std::max(target.highestCrown, item->highestCrown);
    merged = true;
  }
  if (merged) listHighscore = std::move(kept);
  return merged;
}

}  // namespace tilefall
