#pragma once
// One song of a list: its title, author, position, "hot"/"new" banner, best stars
// or crowns and its lock state, with the actions that fit that state. The item's
// visuals are a layout loaded under the item's object (its first child); the
// layout's buttons call the handlers below by name. Inside a song list the
// listeners are set and the On... handlers notify them; on its own (the featured
// songs of the battle home) the item plays, buys and favourites itself.
//
// A play, buy or video started from an item holds the item's actions for
// kActionHoldSeconds (real time): a double tap starts one action, and the second
// tap cannot land on the play button that a purchase has just revealed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/catalogue/song_data_model.h"
#include "platform/component.h"
#include "screens/songlist/song_lock_state.h"
#include "core/catalogue/song_item_state.h"

namespace tilefall {

namespace platform {
class GameObject;
class Layout;
class UILabel;
class UISprite;
}  // namespace platform

class SongItemView : public platform::Component, public SongItemState {
 public:
  using SongPtr = std::shared_ptr<SongDataModel>;
  static constexpr double kActionHoldSeconds = 0.5;
  static constexpr const char* kItemLayout = "song_item";
  static constexpr const char* kLevelKey = "270";
  // The answers to a tap on a song that cannot be had yet.
  static constexpr const char* kNotEnoughKey = "pu_not_enough_diamonds";
  static constexpr const char* kLevelLockedKey = "pu_level_locked";
  static constexpr const char* kWatchVideoKey = "btn_watch_video";
  static constexpr const char* kCloseKey = "btn_close";

  // Makes an item on `object` and loads its visuals (`layout` under assets/layouts)
  // as the object's first child. nullptr when the layout cannot be loaded.
  static SongItemView* Create(platform::GameObject& object, const std::string& layout = kItemLayout);

  // --- Widgets (found in the item layout; any may be missing) ---
  platform::UILabel* lbSongTitle = nullptr;
  platform::UILabel* lbAuthor = nullptr;
  platform::UILabel* lbIndex = nullptr;
  platform::GameObject* starImages = nullptr;   // six children: filled and empty mark alternating
  platform::GameObject* crownImages = nullptr;  // the same for crowns
  platform::GameObject* bannerHot = nullptr;
  platform::GameObject* bannerNew = nullptr;
  platform::GameObject* lockBG = nullptr;
  platform::UILabel* lblDeficientStar = nullptr;  // the level label
  platform::GameObject* btnPlaySong = nullptr;
  platform::GameObject* records = nullptr;
  platform::UILabel* priceRuby = nullptr;  // shown through its parent, the price tag
  platform::GameObject* priceIcon = nullptr;  // the diamond beside the price, shown with a price
  platform::GameObject* discountText = nullptr;
  platform::GameObject* favoritebtn = nullptr;
  platform::GameObject* favoritebtnActive = nullptr;
  platform::GameObject* normalSongIcon = nullptr;
  platform::GameObject* lockedSongIcon = nullptr;
  platform::UISprite* premiumSongIcon = nullptr;
  platform::GameObject* watchAdButton = nullptr;
  platform::GameObject* endlessGroup = nullptr;
  platform::GameObject* leaderboardButton = nullptr;
  platform::GameObject* focusFrame = nullptr;  // shown while the keyboard focus is here

  // --- Listeners (set by a song list) ---
  std::function<void(SongItemView&)> OnSongSelected;
  std::function<void(SongItemView&)> OnTryToBuySong;
  std::function<void(SongItemView&, bool)> OnFavoriteSong;
  std::function<void(const SongPtr&)> OnShowRanking;

  // --- Content ---
  void Set(int32_t index, SongPtr value);
  const SongPtr& Song() const { return song; }
  void SetSong(SongPtr value);  // refreshes
  void Refresh();
  // Sends "Reward Video Button Shown" when the row shows a video song's watch button.
  void ReportVideoButtonShown() const;

  // --- Control handlers ---
  void OnSongItemClicked();
  void PlayEndless();
  void OnSongBuyItemClicked();
  void WatchAdsToPlay();
  void OnSongFavoriteItemClicked();
  void ShowRanking();
  void PlaySong();
  void BuySong();
  void PlayAds();
  void FavoriteSongClick();

  // Buys through the song manager at `place`; once unlocked the item shows its new
  // state and a video song starts at once. A song the player cannot have yet gets
  // an answer instead of nothing: one locked by level says at which level it opens
  // (and buys nothing: it could not be played); one the diamonds do not reach
  // offers the free-diamonds video.
  void BuyAndRefresh(const std::string& place);

  // --- Keyboard focus ---
  // The item's main action: play when it can, else buy or watch the video.
  void PrimaryAction();
  void SetFocused(bool focused);
  bool focused() const { return focused_; }

  // --- What it shows, for the state file and tests ---
  SongLockState lockState() const { return lockState_; }

  // SongItemState: what the state file says of this item.
  std::string StateStoreID() const override;
  SongItemLock StateLock() const override;
  std::string storeID() const { return song ? song->storeID : std::string(); }
  platform::Layout* layout() const { return layout_; }

  SongPtr song;
  int32_t index = 0;  // 1-based position
  bool inFreePeriod = false;
  float freeSecondsRemaining = 0;
  bool _promo = false;  // a video song

 protected:
  void Update() override;

 private:
  void Bind(platform::Layout& layout);
  void SongInfo();
  void LockStatus();
  void Records();
  void ShowFavorite(bool value);
  void ShowLevelLock() const;
  void ShowNotEnoughDiamonds() const;
  // True (and the hold starts) when no action of this item is held now.
  bool BeginAction();

  platform::Layout* layout_ = nullptr;
  SongLockState lockState_ = SongLockState::Free;
  double heldUntil_ = -1;
  bool focused_ = false;
};

}  // namespace tilefall
