#pragma once
// The game's screens and popups by name, the menu layer's visibility states and
// the home screen's panels.
#include <string>

namespace tilefall {

// Order matters: scene names are looked up by position.
enum class Scenes {
  Control,
  Root,
  Loading,
  Music_,
  Menu,
  FirstLoad,
  Notice,
  Reward_,
  Language,
  Rate2,
  Rate1,
  ExitGame,
  OnManager,
  Finish,
  Continue,
  Shop,  // a name used by analytics; it has no scene of its own
  END,
};

inline constexpr const char* INVALID_SCENE = "InvalidScene";

// The scene name of a member: one name per member from `Control` to `Continue`;
// `Control` and the members past that table (`Shop`, `END`) give "InvalidScene".
std::string GetSceneName(Scenes scene);
inline std::string GetName(Scenes scene) { return GetSceneName(scene); }
// The member's own name ("Shop" for `Shop`), as analytics places use it.
std::string ToString(Scenes scene);

enum class MainMenuState { HideAll, ShowTopBar, ShowBottomBar, ShowAll, ShowBGAndTop, ShowBGOnly };

enum class GroupHomeSceneType { BattleHome, SongList, SettingUI, None };
std::string GroupHomeSceneTypeName(GroupHomeSceneType type);

}  // namespace tilefall
