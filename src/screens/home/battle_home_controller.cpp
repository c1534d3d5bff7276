/*
 * Drives a home panel that offers the last played song and two rows of featured songs. Build must
 * succeed first: it loads the layout, binds the widgets and creates the row items, and until then
 * OnEnable does nothing. Each enabling plays the show animation, listens for panel changes and
 * runs Init, which refills the name, buttons and rows from current data. Plays go to SongManager,
 * either directly or once a rewarded video has ended.
 */
#include "screens/home/battle_home_controller.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "core/game_manager.h"
#include "platform/audio/effect_player.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/set_shown.h"
#include "platform/ui/handler_table.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/widget_binding.h"
#include "profile/song_manager.h"
#include "screens/home/group_home_scene_manager.h"
#include "screens/home/panel_animations.h"
#include "screens/songlist/last_song_played.h"
#include "screens/songlist/song_item_view.h"
#include "services/ads/ad_helper.h"

namespace tilefall {
namespace {

using platform::GameObject;

using platform::SetShown;

// Every widget of the battle home's layout that the controller drives.
constexpr platform::WidgetPath kWidgets[] = {
    {"LastSong/Name"}, {"LastSong/PlayFree"}, {"LastSong/PlayAds"}, {"Featured/FreeRow"}, {"Featured/PremiumRow"},
};
// The item slots of a featured row, in order.
constexpr std::string_view kItemSlots[] = {"Item0", "Item1"};
constexpr platform::WidgetPath kRowParts[] = {{kItemSlots[0]}, {kItemSlots[1]}};

// The first `count` item slots of a row, each made a song item.
std::vector<SongItemView*> MakeItems(const platform::WidgetBinding& row, size_t count) {
  std::vector<SongItemView*> items;
  // Capped by the slot names, so three ids still give two items. A missing slot ends the row,
  // while an item that cannot be created is left out and the later ones move up.
  for (size_t i = 0; i < std::min(count, std::size(kItemSlots)); ++i) {
    GameObject* slot = row.Object(kItemSlots[i]);
    if (!slot) break;
    if (SongItemView* item = SongItemView::Create(*slot, BattleHomeController::kItemLayout)) items.push_back(item);
  }
  return items;
}

}  // namespace

bool BattleHomeController::Build() {
  platform::HandlerTable handlers;
  handlers.OnClick("PlaySong", [this] { PlaySong(); })
      .OnClick("PlayAds", [this] { PlayAds(); })
      .OnClick("AdsForRuby", [this] { AdsForRuby(); });
  layout_ = platform::Layout::Load(kLayout, gameObject(), handlers);
  if (!layout_) return false;
  const platform::WidgetBinding widgets(*layout_, kWidgets);
  lbLastSongName = widgets.Get<platform::UILabel>("LastSong/Name");
  btnPlayFree = widgets.Object("LastSong/PlayFree");
  btnPlayAds = widgets.Object("LastSong/PlayAds");
  listItemViewFree = MakeItems(widgets.Below("Featured/FreeRow", kRowParts), idFree.size());
  listItemViewPremium = MakeItems(widgets.Below("Featured/PremiumRow", kRowParts), idPremium.size());
  anmController = layout_->gameObject().AddComponent<platform::UIAnimator>();
  AddPanelClips(*anmController, layout_->gameObject());
  // An object that was active before the layout existed had its OnEnable ignored, so it is
  // repeated here.
  if (gameObject().activeInHierarchy()) OnEnable();
  return true;
}

void BattleHomeController::OnEnable() {
  // The flag keeps a second call from adding another listener, whose predecessor could then no
  // longer be removed.
  if (!layout_ || subscribed_) return;
  subscribed_ = true;
  anmController->SetTrigger("showtoright");
  panelListener_ = GroupHomeSceneManager::Instance().onPanelChange.Add([this](GroupHomeSceneType) {
    if (anmController) anmController->SetTrigger("hidetoleft");
  });
  Init();
}

void BattleHomeController::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  // The listener captures this panel, so it must not outlive it. The manager is checked first
  // because it may already be gone.
  if (GroupHomeSceneManager::IsInstanceValid()) GroupHomeSceneManager::Instance().onPanelChange.Remove(panelListener_);
}

void BattleHomeController::Init() {
  lastSongPlayed = GetLastSongPlayedById();
  if (lbLastSongName) lbLastSongName->SetText(lastSongPlayed ? lastSongPlayed->name : std::string());
  // A price of -3 shows the video button; 0, 50 or no last song at all shows the plain one.
  const bool video = lastSongPlayed && lastSongPlayed->pricePrimary < 0;
  SetShown(btnPlayAds, video);
  SetShown(btnPlayFree, !video);
  FillRow(idFree, listItemViewFree);
  FillRow(idPremium, listItemViewPremium);
}

void BattleHomeController::FillRow(const std::vector<int32_t>& ids, const std::vector<SongItemView*>& items) {
  // Stops at the shorter list, since a row may have fewer items than ids. Item numbers start at 1.
  for (size_t i = 0; i < ids.size() && i < items.size(); ++i) {
    SongItemView* item = items[i];
    item->index = static_cast<int32_t>(i) + 1;
    auto song = GetSongDataModelById(ids[i]);
    if (!song) {
      Debug::LogError("ERROR: GetSongDataModelById() = NULL , BattleHomeController");
      item->song = nullptr;
      SetShown(&item->gameObject(), false);  // an empty card would offer nothing
      continue;
    }
    // Init runs on each enabling, so a card hidden earlier for a missing song has to be shown
    // again.
    SetShown(&item->gameObject(), true);
    item->SetSong(song);
  }
}

// The qualified name reaches the free function; without it the method would call itself.
std::shared_ptr<SongDataModel> BattleHomeController::GetLastSongPlayedById() { return tilefall::GetLastSongPlayedById(); }

std::shared_ptr<SongDataModel> BattleHomeController::GetSongDataModelById(int32_t id) {
  const auto store = GameManager::Instance().StoreData();
  return store ? store->GetSongDataModelById(id) : nullptr;
}

void BattleHomeController::PlaySong() {
  if (lastSongPlayed) SongManager::Instance().TryToPlay(lastSongPlayed, "HOME");
}

void BattleHomeController::PlayAds() {
  AdHelper* ads = AdHelper::Instance();
  if (!ads || !lastSongPlayed) return;
  // Captures the song rather than the panel, so the callback still works if the panel is gone or
  // Init has picked another song.
  ads->ShowRewardVideo(RewardType::Custom, [song = lastSongPlayed] {
    GameManager::Instance().SessionData().endless = false;
    SongManager::Instance().TryToPlay(song, "HOME");
  });
}

void BattleHomeController::AdsForRuby() {
  AdHelper* ads = AdHelper::Instance();
  if (!ads) return;
  // The callback only plays the coin sound and captures nothing; the reward itself is named by the
  // type passed to the ad helper.
  ads->ShowRewardVideo(RewardType::Ruby, [] { platform::EffectPlayer::Instance().source(0).Play(clip_Money); });
}

}  // namespace tilefall
