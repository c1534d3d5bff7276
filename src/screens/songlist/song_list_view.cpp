// One song list. Sections: Contents, Rows, Keyboard.
#include "screens/songlist/song_list_view.h"

#include <algorithm>
#include <set>
#include <string>

#include "core/game_manager.h"
#include "core/navigation/scene_manager.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/set_shown.h"
#include "platform/singleton_registry.h"
#include "platform/ui/ui_scroll_list.h"
#include "platform/ui/widget.h"
#include "profile/profile_helper.h"
#include "profile/song_manager.h"
#include "screens/songlist/song_item_view.h"

namespace tilefall {
namespace {

using platform::GameObject;

bool KnownType(SongItemType type) {
  return type == SongItemType::Normal || type == SongItemType::Hot || type == SongItemType::New;
}

// storeIDs already logged as of an unknown item type: once per song for the process' world.
std::set<std::string>& LoggedUnknown() {
  static platform::WorldScoped<std::set<std::string>> logged;
  return logged.get();
}

using platform::SetShown;

}  // namespace

// --- Contents ---

SongList SongListView::KnownSongs(const SongList& source) {
  // Keeps the order of the source. Null entries are dropped without a log line, as they have no
  // storeID to report.
  SongList known;
  known.reserve(source.size());
  for (const auto& song : source) {
    if (!song) continue;
    if (KnownType(song->type)) {
      // The insert in the other branch reports true only for a storeID not seen before, which
      // limits the warning to one per song however often the lists are rebuilt.
      known.push_back(song);
    } else if (LoggedUnknown().insert(song->storeID).second) {
      Debug::LogWarning("Song list: song \"" + song->storeID + "\" has the unknown item type " +
                        std::to_string(static_cast<int32_t>(song->type)) + " and is left out");
    }
  }
  return known;
}

void SongListView::Initialize() {
  if (isInitialized) return;
  // Set before the scroll list is looked up, so a missing list is logged once rather than on every
  // Refresh. A list assigned after that gets no row binding.
  isInitialized = true;
  if (!itemScrollList) itemScrollList = GetComponent<platform::UIScrollList>();
  if (!itemScrollList) {
    Debug::LogError("Song list: \"" + gameObject().name() + "\" has no scroll list");
    return;
  }
  itemScrollList->onBind = [this](int32_t row, GameObject& object) { InitRow(row, object); };
}

// Rebuilds in a fixed order: songs first, then the focus, the row count and the rows, because
// InitRow reads songs, focusIndex_ and RowCount() while binding. Without store data the list is
// empty and has only its spacer row.
void SongListView::Refresh() {
  Initialize();
  const auto store = GameManager::Instance().StoreData();
  songs.clear();
  if (store) {
    switch (type) {
      case SongListType::Normal: songs = KnownSongs(store->listNormalSongs); break;
      case SongListType::Premium: songs = KnownSongs(store->listPremiumSongs); break;
      case SongListType::Favorite:
        songs = KnownSongs(store->GetSongDataModelByListStoreId(ProfileHelper::Instance().ListFavoriteSongs()));
        break;
    }
  }
  if (type == SongListType::Favorite) SetShown(lblMessage, songs.empty());
  // A focus past the new end moves to the last song: with focus 9 and 4 songs left it becomes 3,
  // and with none left it becomes -1, meaning no focus.
  if (focusIndex_ >= static_cast<int32_t>(songs.size())) focusIndex_ = static_cast<int32_t>(songs.size()) - 1;
  if (itemScrollList) itemScrollList->SetItemCount(RowCount());
  RefreshItems();
}

void SongListView::RefreshItems() {
  if (!itemScrollList) return;
  if (type == SongListType::Favorite) {
    // A changed favourite can shift every row, so this tab returns to the top and binds its rows
    // again. The other tabs fall through and update their items in place.
    itemScrollList->SetScrollPosition(0);
    itemScrollList->Refresh();
    return;
  }
  for (SongItemView* item : VisibleItems()) item->Refresh();
}

void SongListView::Update() {
  // The request waits here from frame to frame until rows exist. It is dropped for an empty list,
  // which would otherwise wait forever, and cleared before reporting so that one request counts
  // once.
  if (!videoButtonsToReport_) return;
  if (songs.empty()) {
    videoButtonsToReport_ = false;
    return;
  }
  const auto items = VisibleItems();
  if (items.empty()) return;  // not laid out yet
  videoButtonsToReport_ = false;
  for (const SongItemView* item : items) item->ReportVideoButtonShown();
}

// --- Rows ---

void SongListView::InitRow(int32_t row, GameObject& object) {
  auto* item = object.GetComponent<SongItemView>();
  // Row objects are reused, so the item and its listeners are made only the first time an object
  // is bound.
  if (!item) {
    item = SongItemView::Create(object);
    if (!item) return;  // the item layout is broken: logged by the loader
    Listen(*item);
  }
  const auto& parts = object.children();
  GameObject* visuals = parts.empty() ? nullptr : parts.front().get();
  // With 5 songs RowCount() is 6, and row 5 is the spacer. This check has to come before the range
  // check below, which would hide that row.
  if (row == RowCount() - 1) {  // the spacer row
    if (padding) {
      padding->SetParent(&object);
      padding->SetLocalPosition({0, 0, 0});
      SetShown(padding, true);
    }
    SetShown(visuals, false);
    // The object may have shown a song earlier; clearing it keeps VisibleItems from returning the
    // spacer as an item.
    item->song = nullptr;
    item->inFreePeriod = false;
    SetShown(&object, true);
    return;
  }
  if (row < 0 || row >= static_cast<int32_t>(songs.size())) {
    SetShown(&object, false);
    return;
  }
  SetShown(&object, true);
  // Hides the padding if this object served as the spacer before and still holds it. The next
  // spacer row takes the padding over and shows it again.
  for (size_t i = 1; i < parts.size(); ++i) SetShown(parts[i].get(), false);
  SetShown(visuals, true);
  // Set on every bind, because a reused object may still carry the focus frame of its former row.
  item->SetFocused(row == focusIndex_);
  item->Set(row + 1, songs[static_cast<size_t>(row)]);
}

void SongListView::Listen(SongItemView& item) {
  // The listeners read view.song when tapped instead of capturing a song, so they stay right as
  // the object moves on to other rows.
  item.OnSongSelected = [](SongItemView& view) { SongManager::Instance().TryToPlay(view.song, "SongList"); };
  item.OnTryToBuySong = [](SongItemView& view) { view.BuyAndRefresh("SongList Premium"); };
  item.OnFavoriteSong = [this](SongItemView& view, bool value) {
    // The profile is changed before onFavoriteChanged is called, since the favourites' list
    // rebuilds itself from the profile.
    SongManager::Instance().SetFavorite(view.song, value);
    if (onFavoriteChanged) onFavoriteChanged();
  };
  item.OnShowRanking = [](const SongItemView::SongPtr&) {};
}

SongItemView* SongListView::ItemAt(int32_t songIndex) const {
  // Turns away -1 and the spacer's index, so callers can pass focusIndex_ without checking it
  // first.
  if (!itemScrollList || songIndex < 0 || songIndex >= static_cast<int32_t>(songs.size())) return nullptr;
  GameObject* row = itemScrollList->ItemObject(songIndex);
  return row ? row->GetComponent<SongItemView>() : nullptr;
}

std::vector<SongItemView*> SongListView::VisibleItems() const {
  std::vector<std::pair<int32_t, SongItemView*>> found;
  if (!itemScrollList) return {};
  for (const auto& child : itemScrollList->gameObject().children()) {
    if (!child->activeSelf()) continue;
    auto* item = child->GetComponent<SongItemView>();
    const int32_t row = itemScrollList->IndexOfItem(child.get());
    if (item && item->song && row >= 0 && row < static_cast<int32_t>(songs.size())) found.emplace_back(row, item);
  }
  // Recycling leaves the child objects in no particular order, hence the sort by row.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<SongItemView*> items;
  for (const auto& [row, item] : found) items.push_back(item);
  return items;
}

void SongListView::OnEnable() {
  if (type == SongListType::Premium)
    SceneManager::ReportOpenScene("SongList Premium");
  else if (type == SongListType::Normal)
    SceneManager::ReportOpenScene("SongList Normal");
  SongManager::Instance().LoadingSong = false;
}

// --- Keyboard ---

void SongListView::SetFocus(int32_t songIndex) {
  const int32_t count = static_cast<int32_t>(songs.size());
  const int32_t next = count == 0 ? -1 : std::clamp(songIndex, 0, count - 1);
  // The old frame is cleared while focusIndex_ still names the old row. The new index is then
  // stored before scrolling, so a row bound during the scroll gets its frame from InitRow.
  if (SongItemView* old = ItemAt(focusIndex_)) old->SetFocused(false);
  focusIndex_ = next;
  if (next < 0) return;
  // Scrolling comes before the lookup because a row far off screen may have no object until it
  // scrolls in.
  KeepInView(next);
  if (SongItemView* item = ItemAt(next)) item->SetFocused(true);
}

// From no focus, any delta goes to the first song. Overshoot is left to SetFocus: row 2 with a
// delta of -5 ends at 0.
void SongListView::MoveFocus(int32_t delta) { SetFocus(focusIndex_ < 0 ? 0 : focusIndex_ + delta); }

void SongListView::ActivateFocused() {
  if (SongItemView* item = ItemAt(focusIndex_)) item->PrimaryAction();
}

// Scrolls just enough for the focused row to show whole.
void SongListView::KeepInView(int32_t songIndex) {
  if (!itemScrollList) return;
  platform::UIScrollList& list = *itemScrollList;
  const bool vertical = list.direction() == platform::UIScrollList::Direction::Vertical;
  const float item = vertical ? list.itemSize().y : list.itemSize().x;
  const float stride = item + list.spacing();
  const float start = list.padding() + stride * static_cast<float>(songIndex);
  const auto* view = list.GetComponent<platform::Widget>();
  const float length = view ? (vertical ? view->height() : view->width()) : 0;
  float position = list.scrollPosition();
  // With items of 100, spacing 10 and padding 20, song 4 starts at 20 + 4 * 110 = 460. In a view
  // 400 long at position 0 its end, 560, lies outside, so the position becomes 160 and the row
  // sits at the far edge. From position 500 the row starts too early, so the position becomes 460.
  // A row already whole leaves the position alone.
  if (start < position) position = start;
  else if (start + item > position + length) position = start + item - length;
  if (position != list.scrollPosition()) list.SetScrollPosition(position);
}

}  // namespace tilefall
