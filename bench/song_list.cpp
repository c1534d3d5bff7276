// The song list over a catalogue of 1,000 songs (free, priced and video ones, a
// tenth of them favourites), with the profile loaded, built from the game's own
// layouts and scene builders; the null renderer. Measured:
//   BM_SongListOpenHome     opening the home screen on the song list: the scene,
//                           its three panels and the normal tab's items, and one frame
//   BM_SongListOpenTab      selecting a tab that was not selected (premium, then
//                           favourites, whose list is built again each time)
//   BM_SongListScrollFrame  the list's own work in one frame of a scroll of one
//                           screen per second: moving, recycling and refreshing items
//   BM_HomePanelSwitch      switching panels back and forth (each switch with its
//                           leave animation); counts the sprites and layouts made
//                           after the first visit (both should stay 0)
// Counters: items_alive, visible, new_sprites_per_switch, new_layouts_per_switch.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/config/packed_data_folder.h"
#include "core/game_manager.h"
#include "core/navigation/scene_manager.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/ui/layout.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_scroll_list.h"
#include "platform/ui/ui_sprite.h"
#include "profile/profile_helper.h"
#include "profile/song_manager.h"
#include "screens/home/group_home_scene_manager.h"
#include "screens/home_scenes.h"
#include "screens/songlist/song_list_scene_controller.h"
#include "screens/songlist/song_list_view.h"

namespace {
using namespace tilefall;
using platform::Engine;

constexpr int kSongs = 1000;
constexpr double kFrame = 1.0 / 60;

std::shared_ptr<StoreDataModel> MakeCatalogue() {
  auto store = std::make_shared<StoreDataModel>();
  for (int i = 0; i < kSongs; ++i) {
    auto song = std::make_shared<SongDataModel>();
    song->ID = i + 1;
    song->storeID = "song" + std::to_string(i);
    song->name = "Song number " + std::to_string(i);
    song->author = "Composer " + std::to_string(i % 97);
    song->pricePrimary = i % 3 == 0 ? 0 : (i % 3 == 1 ? 10 * (1 + i % 9) : -1);
    song->type = static_cast<SongItemType>(i % 5 == 0 ? 1 : (i % 7 == 0 ? 2 : 0));
    store->listAllSongs.push_back(song);
    (song->pricePrimary > 0 ? store->listPremiumSongs : store->listNormalSongs).push_back(song);
  }
  return store;
}

struct HomeWorld {
  HomeWorld() {
    Engine::ResetWorld();
    const char* assets = std::getenv("TILEFALL_ASSETS");
    platform::Application::SetAssetsPath(assets ? assets : "assets");
    dataDir = "/tmp/tilefall-bench-home-" + std::to_string(::getpid());
    platform::Application::SetPersistentDataPath(dataDir);
    platform::Debug::SetConsoleEnabled(false);
    GameManager::GetSeams().deviceId = [] { return std::string("bench"); };
    platform::SceneRegistry::Instance().Register("OnManager", [](platform::Scene& s) { s.CreateObject("run"); });
    if (auto table = platform::Resources::LoadText(std::string(kBuiltinDataFolder) + "MultiLangu.csv"))
      platform::Localization::LoadCsv(*table);
    platform::Localization::SetLanguage("English");
    RegisterHomeScenes();
    GameManager::Instance().SetStoreData(MakeCatalogue());
    ProfileHelper& profile = ProfileHelper::Instance();
    profile.Initialize();
    profile.InitializeUserData();
    for (int i = 0; i < kSongs; i += 10) profile.ListFavoriteSongs().push_back("song" + std::to_string(i));
    Engine::Instance().CreateObject("Camera")->AddComponent<platform::Camera>();
    SceneManager::Instance().Initialize();
    platform::ScreenStackManager::Instance().LoadMenuLayer("Menu");
  }
  ~HomeWorld() {
    Engine::ResetWorld();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }

  void OpenHome() {
    SceneManager::Instance().OpenScene(Scenes::Music_, GroupHomeSceneType::SongList);
    Engine::Instance().Step(kFrame);
  }
  SongListSceneController& Panel() {
    for (HomePanel* panel : GroupHomeSceneManager::Instance().panels)
      if (auto* controller = panel->GetComponent<SongListSceneController>()) return *controller;
    std::abort();
  }
  void Steps(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) Engine::Instance().Step(kFrame);
  }

  std::string dataDir;
};

void BM_SongListOpenHome(benchmark::State& state) {
  HomeWorld world;
  for (auto _ : state) world.OpenHome();
  platform::UIScrollList* list = world.Panel().LviewSongList[0]->itemScrollList;
  state.counters["items_alive"] = list->itemsAlive();
  state.counters["visible"] = list->visibleCount();
}
BENCHMARK(BM_SongListOpenHome)->Unit(benchmark::kMillisecond);

void BM_SongListOpenTab(benchmark::State& state) {
  HomeWorld world;
  world.OpenHome();
  SongListSceneController& panel = world.Panel();
  int tab = 0;
  for (auto _ : state) {
    tab = tab == 1 ? 2 : 1;
    panel.ShowTab(tab);
  }
  platform::UIScrollList* list = panel.LviewSongList[2]->itemScrollList;
  state.counters["items_alive"] = list->itemsAlive();
  state.counters["visible"] = list->visibleCount();
}
BENCHMARK(BM_SongListOpenTab)->Unit(benchmark::kMillisecond);

void BM_SongListScrollFrame(benchmark::State& state) {
  HomeWorld world;
  world.OpenHome();
  SongListSceneController& panel = world.Panel();
  panel.ShowTab(0);
  platform::UIScrollList* list = panel.LviewSongList[0]->itemScrollList;
  const float step = 1920.0f / 60;  // one screen per second
  float position = 0, direction = 1;
  for (auto _ : state) {
    position += direction * step;
    if (position > 20 * 1920 || position < 0) direction = -direction;
    list->SetScrollPosition(position);
  }
  state.counters["items_alive"] = list->itemsAlive();
  state.counters["visible"] = list->visibleCount();
}
BENCHMARK(BM_SongListScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_HomePanelSwitch(benchmark::State& state) {
  HomeWorld world;
  world.OpenHome();
  GroupHomeSceneManager& home = GroupHomeSceneManager::Instance();
  auto count = [] {
    return std::pair{Engine::Instance().FindObjectsOfType<platform::UISprite>(true).size(),
                     Engine::Instance().FindObjectsOfType<platform::Layout>(true).size()};
  };
  // The first visit of each panel.
  home.OpenPanel(GroupHomeSceneType::BattleHome);
  home.OpenPanel(GroupHomeSceneType::SongList);
  world.Steps(0.3);
  const auto [sprites, layouts] = count();
  int64_t switches = 0;
  for (auto _ : state) {
    home.OpenPanelAnim(home.currentPanel == GroupHomeSceneType::SongList ? GroupHomeSceneType::BattleHome
                                                                          : GroupHomeSceneType::SongList);
    world.Steps(0.15);
    ++switches;
  }
  const auto [spritesAfter, layoutsAfter] = count();
  state.counters["new_sprites_per_switch"] =
      static_cast<double>(spritesAfter - sprites) / static_cast<double>(switches);
  state.counters["new_layouts_per_switch"] =
      static_cast<double>(layoutsAfter - layouts) / static_cast<double>(switches);
}
BENCHMARK(BM_HomePanelSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
