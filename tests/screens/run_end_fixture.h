#pragma once
// A profile world with the run's end scenes registered, a gameplay scene whose
// run is built by the play field, a scripted ad network behind the ad manager,
// and helpers to tap a layout's widgets through the pointer dispatch.
#include <memory>
#include <string>
#include <vector>

#include "core/catalogue/song_data_model.h"
#include "core/config/packed_data_folder.h"
#include "core/navigation/run_request.h"
#include "core/navigation/scene_manager.h"
#include "gameplay/on_manager.h"
#include "gameplay/on_manager_access.h"
#include "gameplay/on_s_song.h"
#include "gameplay/play_field_layout.h"
#include "gameplay/run_counters.h"
#include "gameplay/scene_manager_navigator.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/ui/layout.h"
#include "platform/ui/localization.h"
#include "profile/profile_test_support.h"
#include "screens/run_end_scenes.h"
#include "services/ads/ad_helper.h"
#include "services/ads/ads_vorlisk.h"
#include "services/ads/scripted_ad_network.h"
#include "support/recording_audio_player.h"

namespace tilefall::testing {

class RunEndTest : public ProfileWorldTest {
 protected:
  void SetUp() override {
    ProfileWorldTest::SetUp();
    Static::countPSContinuePopup = 0;
    // The packed table, so the layouts' keys and the screens' texts are the game's.
    const auto table = platform::Resources::LoadText(std::string(kBuiltinDataFolder) + "MultiLangu.csv");
    EXPECT_TRUE(table && platform::Localization::LoadCsv(*table));
    platform::Localization::LoadAndSelect("English");
    RegisterRunEndScenes();
    platform::SceneRegistry::Instance().Register(GetSceneName(Scenes::OnManager), [this](platform::Scene& scene) {
      run = BuildPlayField(scene.CreateObject("OnManager"), &audio, &SceneManagerNavigator::Shared());
    });
    SceneManager::GetSeams().requestInterstitial = [this] { ++interstitials; };
    SceneManager::Instance().Initialize();
    StartProfile();

    network = std::make_shared<ScriptedAdNetwork>();
    AdHelper* ads = AdHelper::CreateManager();
    AdHelper::GetSeams().openNotice = [this](const AdNoticeData& notice) { notices.push_back(notice); };
    AdHelper::GetSeams().addDiamonds = [](int32_t amount) {
      ProfileHelper::Instance().SetCurrentDiamond(ProfileHelper::Instance().CurrentDiamond() + amount);
    };
    ads->Initialize();
    AdsVorlisk::Instance().SetAdNetwork(network);
    StepSeconds(0.5);  // the ad adapter loads one ad of each kind
  }
  void TearDown() override {
    Static::countPSContinuePopup = 0;
    ProfileWorldTest::TearDown();
  }

  static std::shared_ptr<SongDataModel> Song(const std::string& storeID = "canon", int32_t id = 7) {
    auto song = std::make_shared<SongDataModel>();
    song->storeID = storeID;
    song->ID = id;
    song->name = "Canon in D";
    return song;
  }

  // The gameplay screen with a run of `notes` notes at `nTiles` hits and `nStars`
  // stars, its death sequence waiting for the offer (not yet opened).
  OnManager& OpenRun(int notes = 30, int nTiles = 10, int nStars = 1, int score = 120) {
    SceneManager::Instance().OpenScene(Scenes::OnManager, RunRequest{Song()});
    EXPECT_NE(run, nullptr);
    auto chart = std::make_shared<OnSSong>();
    chart->bpm = 120;
    for (int i = 0; i < notes; ++i) chart->notes.push_back({500.0f * i, 100});
    OnManagerAccess::Song(*run) = chart;
    OnManagerAccess::SongData(*run) = Song();
    OnManagerAccess::SongInfo(*run).title = "Canon in D";
    OnManagerAccess::NTiles(*run) = nTiles;
    OnManagerAccess::NStars(*run) = nStars;
    OnManagerAccess::Score(*run) = score;
    OnManagerAccess::State(*run).dead = true;
    OnManagerAccess::State(*run).paused = true;
    OnManagerAccess::Death(*run).deadStatus = DeadStatus::IDLE;
    return *run;
  }

  platform::ScreenStackManager& stack() { return platform::ScreenStackManager::Instance(); }
  template <typename T>
  T* Top() {
    return dynamic_cast<T*>(stack().Top());
  }
  void SetDiamonds(int32_t diamonds) { ProfileHelper::Instance().SetCurrentDiamond(diamonds); }
  int32_t Diamonds() { return ProfileHelper::Instance().CurrentDiamond(); }

  // Taps the widget at `path` of `layout` through the pointer dispatch, as a
  // player would (two frames: press and release).
  void TapWidget(const platform::Layout& layout, const std::string& path) {
    platform::GameObject* object = layout.Find(path);
    ASSERT_NE(object, nullptr) << path;
    const platform::Camera* camera = nullptr;
    for (const auto& child : layout.gameObject().parent()->children())
      if (auto* c = child->GetComponent<platform::Camera>()) camera = c;
    ASSERT_NE(camera, nullptr);
    const auto p = object->position();
    const auto screen = camera->WorldToScreenPoint({p.x, p.y, 0});
    platform::Input::Tap(0, {screen.x, screen.y});
    StepFrames(2);
  }

  OnManager* run = nullptr;
  RecordingAudioPlayer audio;
  std::shared_ptr<ScriptedAdNetwork> network;
  std::vector<AdNoticeData> notices;
  int interstitials = 0;
};

}  // namespace tilefall::testing
