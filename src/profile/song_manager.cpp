// The song manager. Sections: Buying and playing, Ownership and favourites,
// Premium plays, Rating and first song, Stored state.
#include "profile/song_manager.h"

#include <algorithm>
#include <limits>

#include "core/game_manager.h"
#include "core/helpers.h"
#include "core/navigation/run_request.h"
#include "core/navigation/scene_manager.h"
#include "core/parse_number.h"
#include "core/saturating.h"
#include "platform/debug.h"
#include "platform/player_prefs.h"
#include "profile/profile_helper.h"
#include "services/ads/ad_helper.h"
#include "services/analytics/analytics_helper.h"
#include "core/unwired_seam.h"

namespace tilefall {
namespace {

using platform::PlayerPrefs;

// Both ways of buying call this after the song is unlocked and before the caller's callback, so a
// callback that starts a play at once finds the free play already set.
void SetNextPlayFree() {
  if (SeamWired(SongManager::GetSeams().setNextPlayFree, "SongManager::Seams::setNextPlayFree"))
    SongManager::GetSeams().setNextPlayFree();
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

}  // namespace

SongManager::Seams& SongManager::GetSeams() {
  static platform::WorldScoped<Seams> seams;
  return seams.get();
}

SongManager::SongManager() { Load(); }

// --- Buying and playing ---

bool SongManager::TryToBuy(const SongPtr& song, const std::string& place, std::function<void()> onUnlocked) {
  if (!song) {
    Debug::LogError("SongManager: buying without a song");
    return false;
  }
  AnalyticsHelper::Instance().LogBuyPremiumSongClicked(place);
  const int32_t price = song->pricePrimary;

  // A negative price means a video song, and its size is the number of plays one video grants: -3
  // gives 3 plays.
  if (price < 0) {
    AnalyticsHelper::Instance().LogRewardVideoButtonClicked(place, song->storeID);
    AdHelper* ads = AdHelper::Instance();
    if (!ads) return false;  // logged by the ad manager's accessor
    // The plays are fixed now: the song's price may change before the video ends.
    const int32_t plays = price == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -price;
    // The callback owns its song, play count and `onUnlocked`, because this method has returned by
    // the time the video ends.
    ads->ShowRewardVideo(RewardType::Custom, [song, plays, onUnlocked = std::move(onUnlocked)] {
      SongManager::Instance().UnlockPremiumSong(song, plays);
      SetNextPlayFree();
      Helpers::Callback(onUnlocked);
    });
    return false;
  }

  ProfileHelper& profile = ProfileHelper::Instance();
  std::vector<std::string>* bought = profile.MutableListBoughtSongs();
  // Checked before anything is charged or recorded, so a failed purchase leaves both the balance
  // and the bought list as they were.
  if (!profile.IsInitialized() || !bought) {
    Debug::LogError("SongManager: cannot buy a song before the profile is loaded");
    return false;
  }
  const int32_t balance = profile.CurrentDiamond();
  // An exact balance is enough: 50 diamonds buy a song priced 50 and leave 0. A price of 0 passes
  // with an empty balance.
  if (balance < price) return false;

  bought->push_back(song->storeID);
  profile.MarkUserDataChanged();  // a free song changes no balance, so nothing else would mark it
  profile.SetCurrentDiamond(balance - price);
  AnalyticsHelper::Instance().LogBuyInGameItem("Song" + song->storeID, 1, price);
  if (SeamWired(GetSeams().onSongPurchased, "SongManager::Seams::onSongPurchased")) GetSeams().onSongPurchased(price);
  AnalyticsHelper::Instance().LogPremiumSongPurchased(song->name, place);
  SetNextPlayFree();
  Helpers::Callback(onUnlocked);
  return true;
}

void SongManager::TryToPlay(const SongPtr& song, const std::string& place, const std::any&) {
  if (!song) {
    Debug::LogError("SongManager: playing without a song");
    return;
  }
  if (SeamWired(GetSeams().canPlaySong, "SongManager::Seams::canPlaySong")) GetSeams().canPlaySong();  // asked, but lives never stop a play
  if (LoadingSong) return;
  // Set before the scene is opened, so a second tap during loading is dropped. Nothing in this
  // class clears it again.
  LoadingSong = true;
  AnalyticsHelper::Instance().LogSinglePlayClicked(place);
  SceneManager::Instance().OpenScene(Scenes::OnManager, RunRequest{song});
}

// --- Ownership and favourites ---

bool SongManager::IsBought(const std::string& songId) const {
  const auto* bought = ProfileHelper::Instance().ListBoughtSongs();
  // Without a bought list no song counts as bought.
  return bought && Contains(*bought, songId);
}

bool SongManager::IsBought(const SongPtr& song) const { return song && IsBought(song->storeID); }

bool SongManager::IsFavorite(const SongPtr& song) const {
  return song && Contains(ProfileHelper::Instance().ListFavoriteSongs(), song->storeID);
}

void SongManager::SetFavorite(const SongPtr& song, bool value) {
  if (!song) return;
  ProfileHelper& profile = ProfileHelper::Instance();
  // Checked before the list is taken by reference and edited, so no favourite is added to a
  // profile that is not there.
  if (!profile.RawUserData()) {
    Debug::LogError("SongManager: cannot change favourites before the profile is loaded");
    return;
  }
  auto& favorites = profile.ListFavoriteSongs();
  const auto it = std::find(favorites.begin(), favorites.end(), song->storeID);
  if (value && it == favorites.end()) {
    favorites.push_back(song->storeID);
    profile.SaveLocalUserData();
    const int32_t needed = GameManager::Instance().GameConfigs().favoriteCountToShowRatePopup;
    // The size already includes the song just added. With a threshold of 3, the third favourite
    // opens the popup, and so does each later addition while the rating is still 0.
    if (static_cast<int64_t>(favorites.size()) >= needed && gameRating == 0)
      SceneManager::Instance().OpenPopup(Scenes::Rate1);
  } else if (!value && it != favorites.end()) {
    favorites.erase(it);
    profile.SaveLocalUserData();
  }
}

// --- Premium plays ---

PremiumPlays::iterator SongManager::FindPlays(const std::string& storeId) {
  return std::find_if(unlockedPremiumSongs.begin(), unlockedPremiumSongs.end(),
                      [&](const auto& entry) { return entry.first == storeId; });
}

PremiumPlays::const_iterator SongManager::FindPlays(const std::string& storeId) const {
  return std::find_if(unlockedPremiumSongs.begin(), unlockedPremiumSongs.end(),
                      [&](const auto& entry) { return entry.first == storeId; });
}

int32_t SongManager::PlayTimesRemaining(const SongPtr& song) const {
  if (!song) return 0;
  const auto it = FindPlays(song->storeID);
  // OnPremiumSongPlayed lowers a count without a floor and keeps the entry, so a stored count can
  // be 0 or negative; callers see 0 for those.
  return it == unlockedPremiumSongs.end() ? 0 : std::max(0, it->second);
}

// Adds to what the song still has: 3 plays left and 5 granted make 8, and the total grows by the
// same 5. Saturating sums keep a huge grant from wrapping to a negative count.
void SongManager::UnlockPremiumSong(const SongPtr& song, int32_t plays) {
  if (!song) return;
  if (auto it = FindPlays(song->storeID); it != unlockedPremiumSongs.end())
    it->second = SaturatingAdd(it->second, plays);
  else
    unlockedPremiumSongs.emplace_back(song->storeID, plays);
  totalPremiumTries = SaturatingAdd(totalPremiumTries, plays);
  if (AdHelper* ads = AdHelper::Instance()) ads->SkipNextInterstitialTrigger();
  Save();
}

void SongManager::OnPremiumSongPlayed(const SongPtr& song, int32_t crowns) {
  if (song) {
    // A song without granted plays uses none up, but the play is still marked and saved below.
    if (auto it = FindPlays(song->storeID); it != unlockedPremiumSongs.end()) {
      totalPremiumTries = SaturatingAdd(totalPremiumTries, -1);
      // Too few crowns use up one play; enough crowns turn the song into a bought one. If the
      // config asks for 3, a result of 2 takes a play and a result of 3 moves the song to the
      // bought list.
      if (crowns < GameManager::Instance().GameConfigs().crownsToUnlockPremium) {
        it->second = SaturatingAdd(it->second, -1);
      } else {
        ProfileHelper& profile = ProfileHelper::Instance();
        if (auto* bought = profile.MutableListBoughtSongs()) {
          bought->push_back(song->storeID);
          profile.MarkUserDataChanged();
        }
        // Dropped because ownership now lives in the profile. The erase invalidates `it`, so it
        // has to come last.
        unlockedPremiumSongs.erase(it);
      }
    }
  }
  MarkPremiumSongPlayed();
  // Also writes out the played flag, which MarkPremiumSongPlayed sets without saving the
  // preferences itself.
  Save();
}

void SongManager::MarkPremiumSongPlayed() {
  if (premiumSongPlayed) return;
  premiumSongPlayed = true;
  PlayerPrefs::SetInt(kPremiumSongPlayedKey, 1);
}

SongManager::SongPtr SongManager::OnLevelUp(int32_t level) {
  const auto& config = GameManager::Instance().GameConfigs();
  const auto store = GameManager::Instance().StoreData();
  // Level 2 is the first that grants a song: it maps to index 0, level 5 to index 3, and level 1
  // to -1, which grants nothing. The subtraction is done in 64 bits so that no level can overflow
  // it.
  const int64_t index = static_cast<int64_t>(level) - 2;
  if (!store || index < 0 || index >= config.nLevelUpPremiumSongs ||
      index >= static_cast<int64_t>(store->listPremiumSongs.size()))
    return nullptr;
  SongPtr song = store->listPremiumSongs[static_cast<size_t>(index)];
  UnlockPremiumSong(song, config.nLevelUpPremiumTries);
  return song;
}

// --- Rating and first song ---

void SongManager::SetGameRating(int32_t value) {
  // Any value other than 0 stops SetFavorite from opening the rating popup.
  gameRating = value;
  PlayerPrefs::SetInt(kGameRatingKey, value);
}

SongManager::SongPtr SongManager::FindSong(const std::string& storeId, const SongList& songs) {
  for (const auto& song : songs)
    if (song && song->storeID == storeId) return song;
  return nullptr;
}

void SongManager::LoadFirstSong() {
  const auto store = GameManager::Instance().StoreData();
  if (!store) return;
  // Only the storeID is stored, so the song has to be found in the catalogue and made free again
  // after each load of the store data. Called before that data exists, this does nothing.
  const std::string id = PlayerPrefs::GetString(kFirstSongKey);
  if (id.empty()) return;
  if (SongPtr song = FindSong(id, store->listAllSongs)) MakeFirstSongFree(song);
}

void SongManager::MakeFirstSongFree(const SongPtr& song) {
  if (!song) return;
  // The song object is shared, so each list that holds this pointer sees the new price and level.
  song->pricePrimary = 0;
  song->LvToUnlock = 0;
  const auto store = GameManager::Instance().StoreData();
  if (!store) return;
  // Compares pointers, not identifiers: `song` must be the catalogue's own object, or its entries
  // stay in the lists.
  const auto same = [&](const SongPtr& entry) { return entry == song; };
  // Removed from both lists before the insert, so the song appears once, at the front, even when
  // this runs again.
  std::erase_if(store->listPremiumSongs, same);
  std::erase_if(store->listNormalSongs, same);
  store->listNormalSongs.insert(store->listNormalSongs.begin(), song);
}

// Remembers the choice and frees the song; it opens no scene, so starting the play is up to the
// caller.
void SongManager::PlayFirstSong(const SongPtr& song) {
  if (!song) return;
  PlayerPrefs::SetString(kFirstSongKey, song->storeID);
  MakeFirstSongFree(song);
}

// --- Stored state ---

std::string SongManager::FormatPremiumPlays(const PremiumPlays& plays) {
  std::string text;
  // Each entry ends with a space, the last one too: two songs give "a 3 b 1 ". ParsePremiumPlays
  // relies on this shape, and an identifier containing a space would not survive the round trip.
  for (const auto& [id, count] : plays) {
    text += id;
    text += ' ';
    text += std::to_string(count);
    text += ' ';
  }
  return text;
}

// Splits at every single space and then reads the pieces two by two. "a 3 " gives "a", "3" and an
// empty piece, which the pair loop leaves over.
PremiumPlays SongManager::ParsePremiumPlays(std::string_view text, int32_t& total) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    const size_t space = text.find(' ', start);
    if (space == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      break;
    }
    pieces.push_back(text.substr(start, space - start));
    start = space + 1;
  }

  PremiumPlays plays;
  total = 0;
  size_t i = 0;
  for (; i + 1 < pieces.size(); i += 2) {
    const std::string_view id = pieces[i];
    const auto parsed = ParseNumber<int32_t>(pieces[i + 1]);
    if (id.empty() || !parsed) {
      Debug::LogWarning("SongManager: skipped a stored premium-play pair that is not a song and a number: \"" +
                        std::string(id) + " " + std::string(pieces[i + 1]) + "\"");
      // Skips both pieces, so the next pair still starts at an identifier.
      continue;
    }
    const int32_t count = *parsed;
    const std::string key(id);
    auto it = std::find_if(plays.begin(), plays.end(), [&](const auto& entry) { return entry.first == key; });
    // "a 2 a 3 " becomes one entry with 5 plays, at the position where "a" first appeared, and the
    // total is 5 as well.
    if (it != plays.end())
      it->second = SaturatingAdd(it->second, count);
    else
      plays.emplace_back(key, count);
    total = SaturatingAdd(total, count);
  }
  // An odd piece left over is the empty text after the final space, unless damaged.
  if (i < pieces.size() && !pieces[i].empty())
    Debug::LogWarning("SongManager: skipped a stored premium-play entry without a number: \"" +
                      std::string(pieces[i]) + "\"");
  return plays;
}

void SongManager::Save() {
  // Only the plays are written here; the rating and the played flag are set in the preferences
  // when they change.
  PlayerPrefs::SetString(kUnlockedPremiumSongsKey, FormatPremiumPlays(unlockedPremiumSongs));
  PlayerPrefs::Save();
}

void SongManager::Load() {
  const std::string text = PlayerPrefs::GetString(kUnlockedPremiumSongsKey);
  // Replaces the plays and the total together, so grants not yet saved are lost.
  unlockedPremiumSongs = ParsePremiumPlays(text, totalPremiumTries);
  premiumSongPlayed = PlayerPrefs::GetInt(kPremiumSongPlayedKey, 0) > 0;
  gameRating = PlayerPrefs::GetInt(kGameRatingKey, 0);
}

}  // namespace tilefall
