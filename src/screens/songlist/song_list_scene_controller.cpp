// The song list panel. Sections: Building, Showing, Tabs, Last song, Keys.
#include "screens/songlist/song_list_scene_controller.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/messaging/message_bus.h"
#include "core/navigation/scene_manager.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/set_shown.h"
#include "platform/singleton_registry.h"
#include "platform/ui/handler_table.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_scroll_list.h"
#include "platform/ui/widget_binding.h"
#include "profile/song_manager.h"
#include "screens/home/group_home_scene_manager.h"
#include "screens/home/panel_animations.h"
#include "screens/songlist/last_song_played.h"
#include "screens/songlist/song_list_view.h"

namespace tilefall {
namespace {

using platform::GameObject;
using platform::Input;
using platform::NavigationKey;

constexpr platform::Color kWhite{1, 1, 1, 1};

using platform::SetShown;

// One tab's button and one tab's page, by the list type they show.
constexpr std::string_view kTabPaths[kSongListTabCount] = {"Tabs/Tab0", "Tabs/Tab1", "Tabs/Tab2"};
// The position in both path tables is the SongListType value: Build casts the index to the type,
// so entry 2 must stay the favourites' tab and page.
constexpr std::string_view kContentPaths[kSongListTabCount] = {"Content0", "Content1", "Content2"};

// Every widget of the song list's layout that the controller drives.
constexpr platform::WidgetPath kWidgets[] = {
    {kTabPaths[0]},     {kTabPaths[1]},     {kTabPaths[2]},   {kContentPaths[0]},
    {kContentPaths[1]}, {kContentPaths[2]}, {"Tabs/Tab1/New"}, {"LastSong/Name"},
};
// Below each tab's button, and below each page (the favourites' page also says when it is empty).
constexpr platform::WidgetPath kTabParts[] = {{"Idle"}, {"Active"}, {"Title"}};
constexpr platform::WidgetPath kContentParts[] = {{"List"}};
constexpr platform::WidgetPath kFavoriteContentParts[] = {{"List"}, {"Empty"}};

}  // namespace

// The reference is writable and outlives the controller, so a panel built later in the same world
// opens on the tab shown last. ShowTab stores the clamped index here.
int32_t& SongListSceneController::currentTab() {
  static platform::WorldScoped<int32_t> tab;
  return tab.get();
}

// --- Building ---

bool SongListSceneController::Build() {
  platform::HandlerTable handlers;
  handlers.OnClick("ShowNormalTab", [this] { ShowNormalTab(); })
      .OnClick("ShowPremiumTab", [this] { ShowPremiumTab(); })
      .OnClick("ShowFavoriteTab", [this] { ShowFavoriteTab(); })
      .OnClick("PlayLastSongID", [this] { PlayLastSongID(); });
  layout_ = platform::Layout::Load(kLayout, gameObject(), handlers);
  // On failure layout_ stays null, and OnEnable and HandleKeys both return early on that, so the
  // panel stays inert.
  if (!layout_) return false;

  const platform::WidgetBinding widgets(*layout_, kWidgets);
  for (int32_t i = 0; i < kSongListTabCount; ++i) {
    const platform::WidgetBinding tab = widgets.Below(kTabPaths[i], kTabParts);
    tabButtons[i] = tab.Object("Idle");
    tabActives[i] = tab.Object("Active");
    tabTitles[i] = tab.Get<platform::UILabel>("Title");
    tabContents[i] = widgets.Object(kContentPaths[i]);
    const bool favorites = static_cast<SongListType>(i) == SongListType::Favorite;
    const platform::WidgetBinding page =
        widgets.Below(kContentPaths[i], favorites ? std::span<const platform::WidgetPath>(kFavoriteContentParts) : kContentParts);
    GameObject* list = page.Object("List");
    // A page without a list leaves its LviewSongList entry null, which is why the loops below and
    // CurrentList's callers test the pointer.
    if (!list) continue;
    auto* view = list->AddComponent<SongListView>();
    view->type = static_cast<SongListType>(i);
    // The scroll list is set before Initialize, which runs its body once and hooks the row binding
    // to whichever list it finds then.
    view->itemScrollList = list->GetComponent<platform::UIScrollList>();
    if (favorites) view->lblMessage = page.Object("Empty");
    view->Initialize();
    LviewSongList[i] = view;
  }
  // A favourite changed in one tab shows in the favourites tab at once.
  for (int32_t i = 0; i < kSongListTabCount - 1; ++i)
    if (LviewSongList[i])
      LviewSongList[i]->onFavoriteChanged = [this] {
        // The favourites' list is looked up when the callback runs, because its entry may be null.
        // Only the first two tabs get the callback; the favourites' own list does not.
        if (SongListView* favorites = LviewSongList[kSongListTabCount - 1]) favorites->Refresh();
      };
  newIndicator = widgets.Object("Tabs/Tab1/New");
  lbLastSongName = widgets.Get<platform::UILabel>("LastSong/Name");
  anmController = layout_->gameObject().AddComponent<platform::UIAnimator>();
  AddPanelClips(*anmController, layout_->gameObject());
  // An OnEnable that came before the layout was loaded returned at its first check, so an already
  // active panel is enabled from here. The subscribed_ flag keeps a repeated call from subscribing
  // twice.
  if (gameObject().activeInHierarchy()) OnEnable();
  return true;
}

// --- Showing ---

void SongListSceneController::OnEnable() {
  if (!layout_ || subscribed_) return;
  subscribed_ = true;
  MessageBus::Instance().Subscribe(MessageBusType::UserDataChanged,
                                   MessageHandler(this, &SongListSceneController::OnUserDataChanged));
  GroupHomeSceneManager& home = GroupHomeSceneManager::Instance();
  // The panel slides in according to the panel left behind: "showtoright" when coming from
  // SettingUI, "showtoleft" otherwise. OnPanelChange picks the matching hide clip when leaving.
  anmController->SetTrigger(home.lastPanel == GroupHomeSceneType::SettingUI ? "showtoright" : "showtoleft");
  panelListener_ = home.onPanelChange.Add([this](GroupHomeSceneType type) { OnPanelChange(type); });
  RefeshUI();
  SetShown(newIndicator, SongManager::Instance().TotalPremiumTries() > 0);
}

// Undoes OnEnable's two registrations, and does nothing if they were not made. Each singleton is
// asked whether it is still valid before Instance() is called, since either may be gone by the
// time the panel is disabled. The message handler has to name the same object and method as in
// OnEnable, and the panel listener is removed by the id that Add returned.
void SongListSceneController::OnDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (MessageBus::IsInstanceValid())
    MessageBus::Instance().Unsubscribe(MessageBusType::UserDataChanged,
                                       MessageHandler(this, &SongListSceneController::OnUserDataChanged));
  if (GroupHomeSceneManager::IsInstanceValid()) GroupHomeSceneManager::Instance().onPanelChange.Remove(panelListener_);
}

// Rebuilds all three lists, hidden ones too, so a later tab change has current songs to show. The
// selected tab stays as it is and no video buttons are counted.
void SongListSceneController::OnUserDataChanged(const Message&) {
  for (SongListView* list : LviewSongList)
    if (list) list->Refresh();
}

void SongListSceneController::OnPanelChange(GroupHomeSceneType type) {
  if (anmController) anmController->SetTrigger(type == GroupHomeSceneType::SettingUI ? "hidetoleft" : "hidetoright");
}

void SongListSceneController::RefeshUI() {
  // The normal and premium lists are rebuilt before ShowTab, which only redraws their existing
  // rows. Favourites are skipped because ShowTab rebuilds them itself.
  for (SongListView* list : LviewSongList)
    if (list && list->type != SongListType::Favorite) list->Refresh();
  ShowTab(currentTab());
  lastSongPlayed = GetLastSongPlayedById();
  if (lbLastSongName) lbLastSongName->SetText(lastSongPlayed ? lastSongPlayed->name : std::string());
}

// --- Tabs ---

void SongListSceneController::ShowTab(int32_t tab) {
  // An index out of range goes to the nearest tab: -1 becomes 0 and 5 becomes 2.
  tab = std::clamp(tab, 0, kSongListTabCount - 1);
  currentTab() = tab;
  for (int32_t i = 0; i < kSongListTabCount; ++i) {
    SetShown(tabButtons[i], i != tab);
    SetShown(tabActives[i], i == tab);
    SetShown(tabContents[i], i == tab);
    if (SongListView* list = LviewSongList[i]) {
      // Favourites are collected again from the profile on every tab change, since they may have
      // changed in another tab. The other lists keep their songs and scroll position and only
      // redraw their items.
      if (list->type == SongListType::Favorite)
        list->Refresh();
      else
        list->RefreshItems();
    }
    if (tabTitles[i]) tabTitles[i]->SetColor(i == tab ? yellow : kWhite);
  }
  // Opening the list and showing a tab count its video buttons once each.
  if (SongListView* shown = LviewSongList[static_cast<size_t>(tab)]) shown->ReportVideoButtonsShown();
}

SongListView* SongListSceneController::CurrentList() const {
  // Clamped again because currentTab() hands out a writable reference, so the value need not have
  // come through ShowTab.
  return LviewSongList[static_cast<size_t>(std::clamp(currentTab(), 0, kSongListTabCount - 1))];
}

// --- Last song ---

std::shared_ptr<SongDataModel> SongListSceneController::GetLastSongPlayedById() {
  // The tilefall:: qualifier picks the free function; without it the member would call itself
  // without end.
  return tilefall::GetLastSongPlayedById();
}

void SongListSceneController::PlayLastSongID() {
  if (auto song = GetLastSongPlayedById()) SongManager::Instance().TryToPlay(song, "SongList", std::string("replay"));
}

// --- Keys ---

bool SongListSceneController::HasKeyboard() const {
  if (!platform::ScreenStackManager::IsInstanceValid()) return false;
  // Any other scene on top of the stack, whatever it is, takes the keys away from the list.
  return platform::ScreenStackManager::Instance().TopSceneName() == GetSceneName(Scenes::Music_);
}

void SongListSceneController::Update() { HandleKeys(); }

void SongListSceneController::HandleKeys() {
  auto pressed = [](NavigationKey key) { return Input::navigationKeyPressedThisFrame(key); };
  if (!layout_ || !HasKeyboard()) return;
  const bool next = pressed(NavigationKey::Next) || pressed(NavigationKey::Right);
  const bool previous = pressed(NavigationKey::Previous) || pressed(NavigationKey::Left);
  // Pressing both directions in one frame cancels out, and the frame goes on to the list keys
  // below.
  if (next != previous) {
    // Going back adds 2 instead of subtracting 1, so the remainder never turns negative: from tab
    // 0, (0 + 2) % 3 is 2. Going forward from tab 2, (2 + 1) % 3 is 0.
    ShowTab((currentTab() + (next ? 1 : kSongListTabCount - 1)) % kSongListTabCount);
    // Each list keeps its own focus, so coming back to a tab resumes at its old row. A list
    // without focus (-1) starts at row 0.
    if (SongListView* list = CurrentList()) list->SetFocus(std::max(0, list->focusIndex()));
    return;
  }
  SongListView* list = CurrentList();
  if (!list) return;
  // A page is one row less than what is visible, so one row carries over: with 6 visible the focus
  // moves by 5. The minimum of 1 keeps the page keys working when a single row fits.
  const int32_t page = std::max(1, list->itemScrollList ? list->itemScrollList->visibleCount() - 1 : 1);
  if (pressed(NavigationKey::Up)) list->MoveFocus(-1);
  if (pressed(NavigationKey::Down)) list->MoveFocus(1);
  if (pressed(NavigationKey::PageUp)) list->MoveFocus(-page);
  if (pressed(NavigationKey::PageDown)) list->MoveFocus(page);
  if (pressed(NavigationKey::Confirm)) {
    // Without a focus, the first Enter only marks the first song; it takes a second one to play or
    // buy it.
    if (list->focusIndex() < 0) list->SetFocus(0);
    else list->ActivateFocused();
  }
}

}  // namespace tilefall
