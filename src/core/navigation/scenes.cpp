/*
 * Turns the navigation enums into text through a table read by position and two switches. Scene
 * names come from the table, while `ToString` adds the members that the table leaves out.
 */
#include "core/navigation/scenes.h"

#include <array>

namespace tilefall {
namespace {

// The index is the enum value, so a new scene needs its entry at the same position here.
constexpr std::array<const char*, 15> kSceneNames = {
    INVALID_SCENE, "Root", "Loading", "Music_", "Menu", "FirstLoad", "Notice", "Reward_",
    "Language", "Rate2", "Rate1", "ExitGame", "OnManager", "Finish", "Continue",
};

}  // namespace

std::string GetSceneName(Scenes scene) {
  const auto index = static_cast<size_t>(scene);
  // `Shop` is 15 and the table ends at 14, so it fails the bound.
  if (scene == Scenes::Control || index >= kSceneNames.size()) return INVALID_SCENE;
  return kSceneNames[index];
}

std::string ToString(Scenes scene) {
  switch (scene) {
    case Scenes::Control: return "Control";
    case Scenes::Shop: return "Shop";
    case Scenes::END: return "END";
    default: return GetSceneName(scene);
  }
}

std::string GroupHomeSceneTypeName(GroupHomeSceneType type) {
  switch (type) {
    case GroupHomeSceneType::BattleHome: return "BattleHome";
    case GroupHomeSceneType::SongList: return "SongList";
    case GroupHomeSceneType::SettingUI: return "SettingUI";
    case GroupHomeSceneType::None: return "None";
  }
  return "None";
}

}  // namespace tilefall
