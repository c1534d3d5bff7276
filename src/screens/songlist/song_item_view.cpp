// A song item. Sections: Making, Content, Lock status, Records, Actions.
#include "screens/songlist/song_item_view.h"

#include "core/game_manager.h"
#include "core/navigation/scene_manager.h"
#include "platform/debug.h"
#include "platform/frame_time.h"
#include "platform/game_object.h"
#include "platform/set_shown.h"
#include "platform/ui/handler_table.h"
#include "platform/ui/layout.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/widget_binding.h"
#include "profile/daily_reward_manager.h"
#include "profile/high_score_manager.h"
#include "profile/profile_helper.h"
#include "profile/song_manager.h"
#include "screens/popups/message_box_data_model.h"
#include "screens/songlist/banner_left_manager.h"
#include "screens/songlist/song_unlock_celebration.h"
#include "services/ads/ad_helper.h"
#include "services/analytics/analytics_helper.h"

namespace tilefall {
namespace {

using platform::GameObject;
using platform::Layout;

using platform::SetShown;

// Reads the object's own flag, not its parents', so an item inside a hidden tab still answers by
// its own state.
bool Shown(const GameObject* object) { return object && object->activeSelf(); }

void SetEndless(bool value) { GameManager::Instance().SessionData().endless = value; }

// The search resumes after the inserted text, so a replacement that itself contains `what` is not
// replaced again. `what` must not be empty: an empty string matches at every position and the loop
// would not end.
std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// Every widget of a song item's layouts that the view drives; the featured
// items leave out the list position.
constexpr platform::WidgetPath kWidgets[] = {
    {"Title"},
    {"Author"},
    {"Index", platform::kOptionalWidget},
    {"Records/Stars"},
    {"Records/Crowns"},
    {"Records"},
    {"BannerHot"},
    {"BannerNew"},
    {"LockBG"},
    {"LevelLabel"},
    {"Play"},
    {"PriceTag/Price"},
    {"PriceTag/Icon"},
    {"Discount"},
    {"Favorite"},
    {"Favorite/On"},
    {"Icon/Normal"},
    {"Icon/Locked"},
    {"Icon/Premium"},
    {"WatchAd"},
    {"Endless"},
    {"Leaderboard"},
    {"Focus"},
};

// Marks k = 0, 1, 2: child 2k (filled) when k < n, child 2k + 1 (empty) otherwise.
void ShowMarks(GameObject* group, int32_t n) {
  if (!group) return;
  SetShown(group, true);
  const auto& marks = group->children();
  for (size_t k = 0; k < 3; ++k) {
    const bool filled = static_cast<int32_t>(k) < n;
    if (2 * k < marks.size()) SetShown(marks[2 * k].get(), filled);
    if (2 * k + 1 < marks.size()) SetShown(marks[2 * k + 1].get(), !filled);
  }
}

}  // namespace

// --- Making ---

SongItemView* SongItemView::Create(GameObject& object, const std::string& layoutName) {
  // The component comes before the layout because the button handlers capture its pointer. If
  // loading fails it is removed again, so a later GetComponent does not find an item without
  // visuals.
  auto* view = object.AddComponent<SongItemView>();
  platform::HandlerTable handlers;
  handlers.OnClick("OnSongItemClicked", [view] { view->OnSongItemClicked(); })
      .OnClick("PlayEndless", [view] { view->PlayEndless(); })
      .OnClick("OnSongBuyItemClicked", [view] { view->OnSongBuyItemClicked(); })
      .OnClick("WatchAdsToPlay", [view] { view->WatchAdsToPlay(); })
      .OnClick("OnSongFavoriteItemClicked", [view] { view->OnSongFavoriteItemClicked(); })
      .OnClick("ShowRanking", [view] { view->ShowRanking(); })
      .OnClick("PlaySong", [view] { view->PlaySong(); })
      .OnClick("BuySong", [view] { view->BuySong(); })
      .OnClick("PlayAds", [view] { view->PlayAds(); })
      .OnClick("FavoriteSongClick", [view] { view->FavoriteSongClick(); });
  Layout* layout = Layout::Load(layoutName, object, handlers);
  if (!layout) {
    object.DestroyComponent(view);
    return nullptr;
  }
  view->Bind(*layout);
  return view;
}

void SongItemView::Bind(Layout& layout) {
  layout_ = &layout;
  const platform::WidgetBinding widgets(layout, kWidgets);
  lbSongTitle = widgets.Get<platform::UILabel>("Title");
  lbAuthor = widgets.Get<platform::UILabel>("Author");
  lbIndex = widgets.Get<platform::UILabel>("Index");
  starImages = widgets.Object("Records/Stars");
  crownImages = widgets.Object("Records/Crowns");
  records = widgets.Object("Records");
  bannerHot = widgets.Object("BannerHot");
  bannerNew = widgets.Object("BannerNew");
  lockBG = widgets.Object("LockBG");
  lblDeficientStar = widgets.Get<platform::UILabel>("LevelLabel");
  btnPlaySong = widgets.Object("Play");
  priceRuby = widgets.Get<platform::UILabel>("PriceTag/Price");
  priceIcon = widgets.Object("PriceTag/Icon");
  discountText = widgets.Object("Discount");
  favoritebtn = widgets.Object("Favorite");
  favoritebtnActive = widgets.Object("Favorite/On");
  normalSongIcon = widgets.Object("Icon/Normal");
  lockedSongIcon = widgets.Object("Icon/Locked");
  premiumSongIcon = widgets.Get<platform::UISprite>("Icon/Premium");
  watchAdButton = widgets.Object("WatchAd");
  endlessGroup = widgets.Object("Endless");
  leaderboardButton = widgets.Object("Leaderboard");
  focusFrame = widgets.Object("Focus");
  SetShown(focusFrame, focused_);
  BannerLeftManager& banners = BannerLeftManager::Instance();
  if (banners.defaultBannerLeft.empty() && premiumSongIcon) banners.defaultBannerLeft = premiumSongIcon->spriteName();
}

// --- Content ---

void SongItemView::Set(int32_t position, SongPtr value) {
  // Set before SetSong, whose refresh prints the index.
  index = position;
  SetSong(std::move(value));
}

void SongItemView::SetSong(SongPtr value) {
  song = std::move(value);
  Refresh();
}

void SongItemView::Refresh() {
  // Without a song the widgets keep what they last showed; the list hides the visuals itself for
  // such a row. The order below matters: Records reads the lock overlay and _promo, which
  // LockStatus sets.
  if (!song) return;
  SongInfo();
  LockStatus();
  Records();
}

void SongItemView::SongInfo() {
  if (lbSongTitle) lbSongTitle->SetText(song->name);
  if (lbAuthor) lbAuthor->SetText(song->author);
  if (lbIndex) lbIndex->SetText(std::to_string(index));
  SetShown(bannerHot, song->type == SongItemType::Hot);
  SetShown(bannerNew, song->type == SongItemType::New);
}

// --- Lock status ---

void SongItemView::LockStatus() {
  SongManager& songs = SongManager::Instance();
  const int32_t price = song->pricePrimary;
  const bool levelLocked = song->LvToUnlock > ProfileHelper::Instance().Level();
  const bool isFree = price == 0;
  const bool video = price < 0;
  _promo = video;

  bool owned = false, plays = false, freePeriod = false;
  if (!levelLocked && !isFree) {
    owned = songs.IsBought(song);
    if (!owned) {
      plays = songs.PlayTimesRemaining(song) > 0;
      DailyRewardManager& daily = DailyRewardManager::Instance();
      const auto freeSong = daily.FreeSongLimitedTime();
      if (freeSong && freeSong->storeID == song->storeID) {
        const int32_t remaining = daily.FreeSongSecondsRemaining();
        if (remaining > 0 && remaining < daily.FreeSongMaxSeconds()) {
          freePeriod = true;
          freeSecondsRemaining = static_cast<float>(remaining);
        }
      }
    }
  }
  inFreePeriod = freePeriod;
  const bool locked = levelLocked || (!isFree && !owned);
  const bool unlocked = !locked;

  lockState_ = levelLocked ? SongLockState::LevelLocked
               : isFree    ? SongLockState::Free
               : owned     ? SongLockState::Owned
               : freePeriod ? SongLockState::FreePeriod
               : plays     ? SongLockState::VideoPlays
               : video     ? SongLockState::Video
                           : SongLockState::Priced;

  SetShown(normalSongIcon, isFree && !levelLocked);
  SetShown(lockedSongIcon, isFree && levelLocked);
  SetShown(premiumSongIcon, !isFree);
  SetShown(lockBG, locked && !freePeriod && !plays && !video);
  SetShown(btnPlaySong, unlocked || plays || freePeriod);
  SetShown(watchAdButton, video && locked && !plays);
  if (priceRuby) SetShown(priceRuby->gameObject().parent(), !isFree && !freePeriod);
  // The diamond and the number come together: a recycled row keeps no old price.
  SetShown(priceIcon, lockState_ == SongLockState::Priced);
  if (priceRuby && lockState_ != SongLockState::Priced) priceRuby->SetText("");
  SetShown(lblDeficientStar, levelLocked);
  SetShown(favoritebtn, unlocked || video);
  SetShown(records, unlocked || video);
  SetShown(leaderboardButton, false);
  SetShown(discountText, false);
  SetShown(endlessGroup, false);

  if (unlocked) ShowFavorite(songs.IsFavorite(song));
  if (locked && !freePeriod && !plays) {
    if (isFree) {
      if (lblDeficientStar)
        lblDeficientStar->SetText(ReplaceAll(platform::Localization::Get(kLevelKey), "-", std::to_string(song->LvToUnlock)));
    } else if (price > 0) {
      if (priceRuby) priceRuby->SetText("x " + std::to_string(price));
    }
  }
  if (video) ShowFavorite(songs.IsFavorite(song));
  if (!isFree && premiumSongIcon) {
    const BannerLeftManager& banners = BannerLeftManager::Instance();
    for (const auto& [id, picture] : banners.listBanner) {
      if (id == song->ID) {
        premiumSongIcon->SetSpriteName(picture);
        break;
      }
      premiumSongIcon->SetSpriteName(banners.defaultBannerLeft);
    }
  }
}

// Counted by the list when it opens or shows a tab, not at every refresh or
// rebinding of the row.
void SongItemView::ReportVideoButtonShown() const {
  if (song && lockState_ == SongLockState::Video && Shown(watchAdButton))
    AnalyticsHelper::Instance().LogRewardVideoButtonShown("SongItem", song->storeID);
}

// --- Records ---

void SongItemView::Records() {
  HighScoreManager& scores = HighScoreManager::Instance();
  const int32_t stars = scores.GetHighScore(song->storeID, ScoreType::Star);
  const int32_t crowns = scores.GetHighScore(song->storeID, ScoreType::Crown);
  if (!Shown(lockBG) || _promo) {
    if (crowns <= 0) {
      ShowMarks(starImages, stars);
      SetShown(crownImages, false);
    } else {
      ShowMarks(crownImages, crowns);
      SetShown(starImages, false);
    }
  } else {
    SetShown(starImages, false);
    SetShown(crownImages, false);
  }
}

void SongItemView::Update() {
  // The countdown only decides when to look again. Once it falls below zero, Refresh asks the
  // daily reward manager afresh, and the item either leaves the free period or takes over a new
  // remaining time.
  if (!inFreePeriod) return;
  freeSecondsRemaining -= platform::Time::deltaTime();
  if (freeSecondsRemaining < 0) Refresh();
}

// --- Actions ---

bool SongItemView::BeginAction() {
  const double now = platform::Time::realtimeSinceStartup();
  // A tap at 10.0 s holds the item until 10.5 s; one at 10.3 s is refused without extending the
  // hold, and one at 10.5 s passes. heldUntil_ starts at -1, so the first tap is not held. An item
  // without a song refuses every action that asks here.
  if (!song || now < heldUntil_) return false;
  heldUntil_ = now + kActionHoldSeconds;
  return true;
}

void SongItemView::ShowFavorite(bool value) { SetShown(favoritebtnActive, value); }

void SongItemView::OnSongItemClicked() {
  if (!BeginAction()) return;
  // The session's endless flag is written before the listener runs, because the listener may start
  // the song at once.
  SetEndless(false);
  if (OnSongSelected) OnSongSelected(*this);
}

void SongItemView::PlayEndless() {
  // The listener is tested first, so an item without one does not start a hold for nothing.
  if (!OnSongSelected || !BeginAction()) return;
  SetEndless(true);
  OnSongSelected(*this);
}

void SongItemView::OnSongBuyItemClicked() {
  if (!BeginAction()) return;
  if (OnTryToBuySong) OnTryToBuySong(*this);
}

void SongItemView::WatchAdsToPlay() {
  if (!BeginAction()) return;
  AdHelper* ads = AdHelper::Instance();
  if (!ads) return;
  // The video can outlast this item, so the callback holds a weak reference and looks the
  // component up again. If the object is gone or destroyed, nothing is played.
  ads->ShowRewardVideo(RewardType::Custom, [self = gameObject().Weak()] {
    auto object = self.lock();
    SongItemView* view = object && !object->IsDestroyed() ? object->GetComponent<SongItemView>() : nullptr;
    if (!view) return;
    SetEndless(false);
    if (view->OnSongSelected) view->OnSongSelected(*view);
  });
}

void SongItemView::OnSongFavoriteItemClicked() {
  if (!song) return;
  // The wanted value is worked out once, before the listener runs, so that the listener, the log
  // and the mark agree even though the listener may change the stored favourite.
  const bool value = !SongManager::Instance().IsFavorite(song);
  if (OnFavoriteSong) {
    OnFavoriteSong(*this, value);
    AnalyticsHelper::Instance().LogFavorite(song->name, value);
  }
  ShowFavorite(value);
}

void SongItemView::ShowRanking() {
  if (OnShowRanking) OnShowRanking(song);
}

void SongItemView::PlaySong() {
  if (!BeginAction()) return;
  SongManager::Instance().TryToPlay(song, "HOME");
}

void SongItemView::BuySong() {
  if (!BeginAction()) return;
  BuyAndRefresh("SongList Premium");
}

void SongItemView::BuyAndRefresh(const std::string& place) {
  if (!song) return;
  if (song->LvToUnlock > ProfileHelper::Instance().Level()) {
    ShowLevelLock();
    return;
  }
  SongPtr bought = song;
  const bool boughtNow = SongManager::Instance().TryToBuy(bought, place, [self = gameObject().Weak(), bought, place] {
    auto object = self.lock();
    if (SongItemView* view = object && !object->IsDestroyed() ? object->GetComponent<SongItemView>() : nullptr)
      if (view->song == bought) {
        view->Refresh();
        if (view->layout()) SongUnlockCelebration::PlayOn(view->layout()->gameObject());
      }
    if (bought->pricePrimary < 0) {
      SetEndless(false);
      SongManager::Instance().TryToPlay(bought, place);
    }
  });
  // A priced song not bought now: the diamonds did not reach its price.
  if (!boughtNow && bought->pricePrimary > 0) ShowNotEnoughDiamonds();
}

void SongItemView::ShowLevelLock() const {
  std::string text = platform::Localization::Get(kLevelLockedKey);
  text = ReplaceAll(std::move(text), "{0}", std::to_string(song->LvToUnlock));
  text = ReplaceAll(std::move(text), "{1}", std::to_string(ProfileHelper::Instance().Level()));
  SceneManager::Instance().OpenPopup(Scenes::Notice, std::any(MessageBoxDataModel(std::move(text), nullptr)));
}

void SongItemView::ShowNotEnoughDiamonds() const {
  MessageBoxDataModel box(platform::Localization::Get(kNotEnoughKey), platform::Localization::Get(kWatchVideoKey),
                          [] {
                            if (AdHelper* ads = AdHelper::Instance()) ads->ShowRewardVideo(RewardType::Ruby);
                          },
                          platform::Localization::Get(kCloseKey), nullptr);
  SceneManager::Instance().OpenPopup(Scenes::Notice, std::any(std::move(box)));
}

void SongItemView::PrimaryAction() {
  if (Shown(btnPlaySong)) {
    // Inside a list the list plays it; on its own the item does.
    if (OnSongSelected) OnSongItemClicked(); else PlaySong();
  } else if (Shown(watchAdButton) || Shown(lockBG) || (priceRuby && Shown(priceRuby->gameObject().parent()))) {
    if (OnTryToBuySong) OnSongBuyItemClicked(); else BuySong();
  }
}

void SongItemView::SetFocused(bool focused) {
  focused_ = focused;
  SetShown(focusFrame, focused);
}

void SongItemView::PlayAds() {
  if (!BeginAction()) return;
  AdHelper* ads = AdHelper::Instance();
  if (!ads) return;
  // Captures the song rather than the item, so playing it after the video does not depend on the
  // item still existing.
  ads->ShowRewardVideo(RewardType::Custom, [bought = song] {
    SetEndless(false);
    SongManager::Instance().TryToPlay(bought, "HOME");
  });
}

void SongItemView::FavoriteSongClick() {
  if (!song) return;
  const bool value = !SongManager::Instance().IsFavorite(song);
  // Saves the favourite directly instead of through a listener. There is no action hold here, so
  // two quick taps set it and clear it again.
  SongManager::Instance().SetFavorite(song, value);
  ShowFavorite(value);
}

// --- State file ---

std::string SongItemView::StateStoreID() const { return storeID(); }

SongItemLock SongItemView::StateLock() const {
  // Folds the temporary states into their lasting kind: a free period counts as Free, and
  // remaining plays still count as Video. Having no default label lets a compiler warn when a new
  // state is not handled.
  switch (lockState_) {
    case SongLockState::Free:
    case SongLockState::FreePeriod: return SongItemLock::Free;
    case SongLockState::Owned: return SongItemLock::Bought;
    case SongLockState::Priced: return SongItemLock::Priced;
    case SongLockState::Video:
    case SongLockState::VideoPlays: return SongItemLock::Video;
    case SongLockState::LevelLocked: return SongItemLock::Level;
  }
  // Gives a result for a value outside the enumerators, which would otherwise run off the end of
  // the function.
  return SongItemLock::Free;
}

}  // namespace tilefall
