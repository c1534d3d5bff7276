#pragma once
// A world with the home screen and the menu layer built from their layouts over a
// small catalogue that has one song of every lock state, the profile loaded
// (20 diamonds), screens the home opens registered as empty ones, scene
// openings recorded, and helpers to find a song's item and tap its controls.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/catalogue/store_data_model.h"
#include "core/game_manager.h"
#include "core/navigation/scene_manager.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/screen_stack/screen_controller.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "profile/profile_helper.h"
#include "screens/home/group_home_scene_manager.h"
#include "screens/home/main_menu_controller.h"
#include "screens/home_scenes.h"
#include "screens/songlist/song_item_view.h"
#include "screens/songlist/song_list_scene_controller.h"
#include "screens/songlist/song_list_view.h"
#include "services/ads/ad_helper.h"
#include "services/ads/ads_vorlisk.h"
#include "services/ads/scripted_ad_network.h"
#include "core/config/packed_data_folder.h"
#include "platform/resources.h"
#include "platform/ui/layout.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_scroll_list.h"
#include "support/run_request_recorder.h"
#include "support/ui_fixture.h"

namespace tilefall::testing {

inline std::shared_ptr<SongDataModel> MakeSong(int32_t id, const std::string& storeId, int32_t price,
                                               SongItemType type = SongItemType::Normal, int32_t level = 0) {
  auto song = std::make_shared<SongDataModel>();
  song->ID = id;
  song->storeID = storeId;
  song->name = "Song " + storeId;
  song->author = "Author " + storeId;
  song->pricePrimary = price;
  song->type = type;
  song->LvToUnlock = level;
  return song;
}

// The lists a catalogue table would give.
inline std::shared_ptr<StoreDataModel> MakeStore(const SongList& songs) {
  auto store = std::make_shared<StoreDataModel>();
  for (const auto& song : songs) {
    store->listAllSongs.push_back(song);
    (song->pricePrimary > 0 ? store->listPremiumSongs : store->listNormalSongs).push_back(song);
    if (song->type == SongItemType::Hot) store->listHotSongs.push_back(song);
    if (song->type == SongItemType::New) store->listNewSongs.push_back(song);
  }
  return store;
}

class HomeScreenTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    GameManager::GetSeams().deviceId = [] { return std::string("device-under-test"); };
    for (Scenes scene : {Scenes::Finish, Scenes::Rate1, Scenes::ExitGame, Scenes::Notice, Scenes::Reward_}) {
      const std::string name = GetSceneName(scene);
      platform::SceneRegistry::Instance().Register(
          name, [name](platform::Scene& s) { s.CreateObject(name)->AddComponent<platform::ScreenController>(); });
    }
    RunRequestRecorder::Register(GetSceneName(Scenes::OnManager), &requestedSong);
    SceneManager::GetSeams().reportOpenScene = [this](const std::string& name, bool) { opened.push_back(name); };
    RegisterHomeScenes();
    // The packed localisation table, in English.
    if (auto table = platform::Resources::LoadText(std::string(kBuiltinDataFolder) + "MultiLangu.csv"))
      platform::Localization::LoadCsv(*table);
    platform::Localization::SetLanguage("English");
    GameManager::Instance().SetStoreData(MakeStore(Catalogue()));
    ProfileHelper& profile = ProfileHelper::Instance();
    profile.Initialize();
    profile.InitializeUserData();
  }

  // free1..3 free, "hot" free and hot, "level" free at level 101, "cheap" 10 and
  // "paid" 50 diamonds (new), "video" one rewarded play per video.
  virtual tilefall::SongList Catalogue() {
    return {MakeSong(1, "free1", 0), MakeSong(2, "free2", 0), MakeSong(3, "hot", 0, SongItemType::Hot),
            MakeSong(4, "level", 0, SongItemType::Normal, 101), MakeSong(5, "video", -1),
            MakeSong(6, "free3", 0), MakeSong(7, "cheap", 10), MakeSong(8, "paid", 50, SongItemType::New)};
  }

  // What start-up does: navigation, the menu layer, the home screen on the song list.
  void OpenHome(GroupHomeSceneType panel = GroupHomeSceneType::SongList) {
    SceneManager::Instance().Initialize();
    platform::ScreenStackManager::Instance().LoadMenuLayer(GetSceneName(Scenes::Menu));
    SceneManager::Instance().OpenScene(Scenes::Music_, panel);
    StepSeconds(0.4);  // the panel's enter clip has ended
  }

  // The ad manager on the scripted network, as start-up wires it.
  std::shared_ptr<ScriptedAdNetwork> StartAds() {
    auto network = std::make_shared<ScriptedAdNetwork>();
    AdHelper* ads = AdHelper::CreateManager();
    AdHelper::GetSeams().currentScene = [] { return SceneManager::Instance().CurrentScene(); };
    ads->Initialize();
    AdsVorlisk::Instance().SetAdNetwork(network);
    engine().Step(0.5);
    return network;
  }

  SongListSceneController& Panel() {
    for (HomePanel* panel : GroupHomeSceneManager::Instance().panels)
      if (auto* controller = panel->GetComponent<SongListSceneController>()) return *controller;
    throw std::runtime_error("no song list panel");
  }
  MainMenuController& Menu() {
    auto* menu = dynamic_cast<MainMenuController*>(platform::ScreenStackManager::Instance().MenuLayer());
    if (!menu) throw std::runtime_error("no menu layer");
    return *menu;
  }
  SongListView& List(SongListType type) { return *Panel().LviewSongList[static_cast<size_t>(type)]; }

  // The item showing `storeId` in the list of its tab (the tab is selected).
  SongItemView* Item(const std::string& storeId) {
    for (auto type : {SongListType::Normal, SongListType::Premium, SongListType::Favorite}) {
      SongListView& list = List(type);
      for (size_t i = 0; i < list.songs.size(); ++i) {
        if (list.songs[i]->storeID != storeId) continue;
        Panel().ShowTab(static_cast<int32_t>(type));
        StepFrames(1);
        list.itemScrollList->ScrollToItem(static_cast<int32_t>(i));
        StepFrames(1);
        return list.ItemAt(static_cast<int32_t>(i));
      }
    }
    return nullptr;
  }
  static platform::GameObject* Part(SongItemView& item, const std::string& path) { return item.layout()->Find(path); }
  static bool Shows(SongItemView& item, const std::string& path) {
    const platform::GameObject* object = &item.layout()->gameObject();
    for (size_t start = 0; object && start <= path.size();) {
      const size_t slash = std::min(path.find('/', start), path.size());
      object = object->FindChild(path.substr(start, slash - start));
      start = slash + 1;
    }
    return object && object->activeInHierarchy();
  }
  void TapPart(SongItemView& item, const std::string& path) { Tap(*Part(item, path)); }

  std::vector<std::string> opened;  // scene and popup names in opening order
  std::shared_ptr<SongDataModel> requestedSong;  // the song the last run was opened with
};

}  // namespace tilefall::testing
