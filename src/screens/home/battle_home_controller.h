#pragma once
// The battle home panel: the last song played, with its play button (or its
// play-with-video button for a video song), and two fixed rows of featured songs
// (free ones and premium ones), each a song item that plays, buys and
// favourites itself. A button offers diamonds for a rewarded video.
//
// Its widgets come from assets/layouts/battle_home.json, loaded under the
// controller's object; the featured items from featured_song_item.json.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/song_data_model.h"
#include "core/navigation/scenes.h"
#include "platform/component.h"

namespace tilefall {

namespace platform {
class GameObject;
class Layout;
class UIAnimator;
class UILabel;
}  // namespace platform

class SongItemView;

class BattleHomeController : public platform::Component {
 public:
  static constexpr const char* kLayout = "battle_home";
  static constexpr const char* kItemLayout = "featured_song_item";
  static constexpr const char* clip_Money = "coin";

  // Builds the panel's layout and its featured items under the controller's
  // object; false when the layout cannot be loaded.
  bool Build();

  platform::UILabel* lbLastSongName = nullptr;
  platform::GameObject* btnPlayFree = nullptr;
  platform::GameObject* btnPlayAds = nullptr;
  platform::UIAnimator* anmController = nullptr;
  std::shared_ptr<SongDataModel> lastSongPlayed;
  std::vector<int32_t> idFree{2, 8};        // Ode to Joy, Greensleeves
  std::vector<int32_t> idPremium{4, 13};    // Merry Christmas, Turkish March
  std::vector<SongItemView*> listItemViewFree;
  std::vector<SongItemView*> listItemViewPremium;

  void PlaySong();
  void PlayAds();
  void AdsForRuby();
  void Init();
  std::shared_ptr<SongDataModel> GetLastSongPlayedById();
  std::shared_ptr<SongDataModel> GetSongDataModelById(int32_t id);

  platform::Layout* layout() const { return layout_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void FillRow(const std::vector<int32_t>& ids, const std::vector<SongItemView*>& items);

  platform::Layout* layout_ = nullptr;
  uint64_t panelListener_ = 0;
  bool subscribed_ = false;
};

}  // namespace tilefall
