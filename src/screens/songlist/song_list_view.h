#pragma once
// One tab of the song list: a recycling list of song items over the normal songs,
// the premium songs or the player's favourites (the latest favourite first). The
// list has one row per song and a spacer row at the end, so the last song can be
// scrolled clear of the bottom bar. Rows are few objects that take whichever song
// scrolls into them; each row's first child is the item's visuals.
//
// Songs of an item type the game does not know are left out (and logged once).
// The keyboard focus is a row index: the arrows move it, the list follows it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/catalogue/store_data_model.h"
#include "platform/component.h"
#include "screens/songlist/song_list_type.h"

namespace tilefall {

namespace platform {
class GameObject;
class UIScrollList;
}  // namespace platform

class SongItemView;

class SongListView : public platform::Component {
 public:
  SongListType type = SongListType::Normal;
  platform::GameObject* lblMessage = nullptr;  // shown when there are no favourites
  platform::UIScrollList* itemScrollList = nullptr;
  platform::GameObject* padding = nullptr;  // the spacer row's contents (optional)
  SongList songs;
  bool isInitialized = false;

  // Told after the player changed a favourite from this list.
  std::function<void()> onFavoriteChanged;

  void Initialize();
  // Builds the song list again from the catalogue and the profile.
  void Refresh();
  // Shows every alive item again from its song and the profile, in place.
  void RefreshItems();
  // The video songs among the rows on screen count as shown once more, as soon
  // as the rows are laid out (on opening, that is a frame or so later).
  void ReportVideoButtonsShown() { videoButtonsToReport_ = true; }

  // Rows: songs.size() + 1 (the spacer).
  int32_t RowCount() const { return static_cast<int32_t>(songs.size()) + 1; }
  // The item showing a song index, when its row is alive.
  SongItemView* ItemAt(int32_t songIndex) const;
  // Alive rows holding a song, in row order.
  std::vector<SongItemView*> VisibleItems() const;

  // --- Keyboard ---
  int32_t focusIndex() const { return focusIndex_; }
  // Moves the focus by `delta` songs (from none: to the first), within the list,
  // and scrolls it into view.
  void MoveFocus(int32_t delta);
  void SetFocus(int32_t songIndex);
  // The focused item's main action.
  void ActivateFocused();

  // Songs of `source` the lists can show (known item types); the others are logged once each.
  static SongList KnownSongs(const SongList& source);

 protected:
  void OnEnable() override;
  void OnDisable() override { videoButtonsToReport_ = false; }  // a hidden tab shows no buttons
  void Update() override;

 private:
  void InitRow(int32_t row, platform::GameObject& object);
  void Listen(SongItemView& item);
  void KeepInView(int32_t songIndex);

  int32_t focusIndex_ = -1;
  bool videoButtonsToReport_ = false;
};

}  // namespace tilefall
