#pragma once
// The song list panel of the home screen: three tabs (normal songs, premium songs,
// favourites), each a recycling list, and the quick replay of the last song. The
// panel's widgets come from assets/layouts/song_list.json, loaded under the panel
// object; the layout's controls call the handlers below by name.
//
// Keys while the home screen is on top and this panel shows: Up and Down move the
// focus through the songs (Page Up and Page Down by a screen), Enter plays the
// focused song (or buys it, or starts its video, as its item offers), Tab and
// Shift+Tab (or Left and Right) move the focus to the next or previous tab.
#include <array>
#include <cstdint>
#include <memory>

#include "core/catalogue/song_data_model.h"
#include "core/messaging/message.h"
#include "core/navigation/scenes.h"
#include "platform/component.h"
#include "platform/math.h"
#include "screens/songlist/song_list_type.h"

namespace tilefall {

namespace platform {
class GameObject;
class Layout;
class UIAnimator;
class UILabel;
}  // namespace platform

class SongListView;

class SongListSceneController : public platform::Component {
 public:
  static constexpr const char* kLayout = "song_list";
  // The selected tab title's colour (218, 202, 143).
  static constexpr platform::Color yellow{0.85490197f, 0.7921569f, 0.56078434f, 1};

  // Builds the panel's layout under the controller's object; false when it cannot be loaded.
  bool Build();

  std::array<SongListView*, kSongListTabCount> LviewSongList{};
  std::array<platform::GameObject*, kSongListTabCount> tabButtons{};
  std::array<platform::GameObject*, kSongListTabCount> tabActives{};
  std::array<platform::GameObject*, kSongListTabCount> tabContents{};
  std::array<platform::UILabel*, kSongListTabCount> tabTitles{};
  platform::UIAnimator* anmController = nullptr;
  platform::GameObject* newIndicator = nullptr;
  platform::UILabel* lbLastSongName = nullptr;
  std::shared_ptr<SongDataModel> lastSongPlayed;

  // The selected tab, kept for the process' life (a world reset starts it at 0).
  static int32_t& currentTab();

  void ShowNormalTab() { ShowTab(0); }
  void ShowPremiumTab() { ShowTab(1); }
  void ShowFavoriteTab() { ShowTab(2); }
  void ShowTab(int32_t tab);
  void RefeshUI();
  void PlayLastSongID();
  std::shared_ptr<SongDataModel> GetLastSongPlayedById();

  platform::Layout* layout() const { return layout_; }
  SongListView* CurrentList() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnUserDataChanged(const Message& message);
  void OnPanelChange(GroupHomeSceneType type);
  void HandleKeys();
  bool HasKeyboard() const;

  platform::Layout* layout_ = nullptr;
  uint64_t panelListener_ = 0;
  bool subscribed_ = false;
};

}  // namespace tilefall
