#pragma once
// The one entry point through which screens start a song, and the two ways of
// acquiring a locked song: paying its price in diamonds, or watching a rewarded
// video that grants premium plays. Also the player's favourites (the third one
// of an unrated app asks for a rating), the app rating and the free first song.
//
// Ownership lives in the profile (`listBoughtSongs`, `listFavoriteSongs`); the
// premium plays, the rating and the first song live in the preferences store.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/catalogue/store_data_model.h"
#include "platform/seams.h"
#include "platform/singleton.h"

namespace tilefall {

// storeID -> premium plays granted and not consumed, in the order first granted.
using PremiumPlays = std::vector<std::pair<std::string, int32_t>>;

class SongManager : public platform::Singleton<SongManager> {
 public:
  static constexpr const char* kUnlockedPremiumSongsKey = "Unlocked Premium Song Status";
  static constexpr const char* kPremiumSongPlayedKey = "Premium song played";
  static constexpr const char* kGameRatingKey = "Rating of this app";
  static constexpr const char* kFirstSongKey = "First Song ID";

  using SongPtr = std::shared_ptr<SongDataModel>;

  // What buying and playing tell the lives manager and the level-up progress.
  // Filled by the composition root and tests; a world reset empties them. Unset
  // seams are skipped (and an unset play check allows the play).
  struct Seams {
    std::function<bool()> canPlaySong;             // LivesManager::CanPlaySong
    std::function<void()> setNextPlayFree;         // LivesManager::SetNextPlayFree
    std::function<void(int32_t)> onSongPurchased;  // LevelUpProgress::OnSongPurchased(price)
    TILEFALL_SEAMS(SongManager, canPlaySong, setNextPlayFree, onSongPurchased)
  };
  static Seams& GetSeams();

  // Loads the stored state.
  SongManager();

  // True when the song was bought with diamonds now. A video-unlocked song
  // (negative price) starts a rewarded video and returns false at once;
  // `onUnlocked` runs when the video was watched.
  bool TryToBuy(const SongPtr& song, const std::string& place, std::function<void()> onUnlocked = nullptr);
  // Opens the gameplay scene with the song; ignored while a play is loading.
  void TryToPlay(const SongPtr& song, const std::string& place, const std::any& param = {});

  bool IsBought(const std::string& songId) const;
  bool IsBought(const SongPtr& song) const;
  bool IsFavorite(const SongPtr& song) const;
  void SetFavorite(const SongPtr& song, bool value);

  int32_t PlayTimesRemaining(const SongPtr& song) const;
  void UnlockPremiumSong(const SongPtr& song, int32_t plays);
  int32_t TotalPremiumTries() const { return totalPremiumTries; }
  bool PremiumSongPlayed() const { return premiumSongPlayed; }
  const PremiumPlays& UnlockedPremiumSongs() const { return unlockedPremiumSongs; }

  int32_t GameRating() const { return gameRating; }
  void SetGameRating(int32_t value);

  // The first song of `songs` whose storeID equals, or nullptr.
  static SongPtr FindSong(const std::string& storeId, const SongList& songs);

  void LoadFirstSong();
  void MakeFirstSongFree(const SongPtr& song);
  void PlayFirstSong(const SongPtr& song);

  SongPtr OnLevelUp(int32_t level);
  void OnPremiumSongPlayed(const SongPtr& song, int32_t crowns);
  void MarkPremiumSongPlayed();

  void Save();
  void Load();

  // The stored text of the premium plays: "<storeID> <plays> " per entry.
  static std::string FormatPremiumPlays(const PremiumPlays& plays);
  // Reads that text; a pair that is not an identifier and a whole number is
  // skipped with a warning, a repeated identifier adds up. `total` gets the sum.
  static PremiumPlays ParsePremiumPlays(std::string_view text, int32_t& total);

  // A play request is under way; the song list and the result screen clear it.
  bool LoadingSong = false;

 private:
  PremiumPlays::iterator FindPlays(const std::string& storeId);
  PremiumPlays::const_iterator FindPlays(const std::string& storeId) const;

  PremiumPlays unlockedPremiumSongs;
  int32_t totalPremiumTries = 0;
  bool premiumSongPlayed = false;
  int32_t gameRating = 0;
};

}  // namespace tilefall
