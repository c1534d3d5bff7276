#include "direct_play.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "core/catalogue/store_data_parser.h"
#include "core/config/packed_data_folder.h"
#include "gameplay/on_manager.h"
#include "gameplay/on_s_song.h"
#include "gameplay/play_field_layout.h"
#include "gameplay/player_run_audio.h"
#include "gameplay/run_navigator.h"
#include "platform/application.h"
#include "platform/audio/open_audio_player.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/resources.h"

namespace tilefall::app {
namespace {

// No popups or result screen here: a death that would offer to continue ends
// the run, and the end of the run ends the game.
class DirectPlayNavigator final : public RunNavigator {
 public:
  explicit DirectPlayNavigator(std::string storeId) : storeId_(std::move(storeId)) {}
  void OpenContinuePopup(OnManager& controller) override { controller.Finish(); }
  void OpenResult(OnManager& controller) override {
    nlohmann::ordered_json j;
    j["storeID"] = storeId_;
    j["score"] = controller.score;
    j["nStars"] = controller.nStars;
    j["nTiles"] = controller.nTiles;
    j["notes"] = controller.noteCount();
    const std::string line = j.dump();
    Debug::Log("Direct play over: " + line);
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    platform::Application::Quit();
  }

 private:
  std::string storeId_;
};

std::shared_ptr<SongDataModel> FindPackedSong(const std::string& storeId, std::string& error) {
  const std::string table = std::string(kBuiltinDataFolder) + "MusData";
  const auto csv = platform::Resources::LoadText(table);
  if (!csv) {
    error = "the packed catalogue " + table + " is missing";
    return nullptr;
  }
  const StoreDataParseResult parsed = TryParseStoreData(*csv);
  if (!parsed.storeData) {
    error = "the packed catalogue cannot be read: " + parsed.error;
    return nullptr;
  }
  for (const auto& song : parsed.storeData->listAllSongs)
    if (song->storeID == storeId) return song;
  std::string known;
  for (const auto& song : parsed.storeData->listAllSongs) known += (known.empty() ? "" : ", ") + song->storeID;
  error = "no song with the store id \"" + storeId + "\" in the catalogue (known: " + known + ")";
  return nullptr;
}

}  // namespace

std::unique_ptr<DirectPlay> DirectPlay::Start(const std::string& storeId, std::string& error) {
  const auto record = FindPackedSong(storeId, error);
  if (!record) return nullptr;
  // The store id is now one of the catalogue's, so the names below stay in their folders.
  auto chart = OnSSong::FromResource(kChartResourceFolder + storeId + "_imported");
  if (!chart) {
    error = "the chart of \"" + storeId + "\" is missing or unreadable";
    return nullptr;
  }

  std::unique_ptr<DirectPlay> play(new DirectPlay());
  play->player_ = platform::OpenAudioPlayer();
  // A song with a download address keeps its audio in the writable directory.
  const bool downloaded = !record->songURL.empty();
  const auto load = play->player_->Load(storeId + ".mp3", downloaded);
  if (!load) {
    error = load.error;
    if (downloaded) error += " (the song's audio is downloaded on first play, not packed)";
    return nullptr;
  }
  play->musicID_ = load.handle;
  play->audio_ = std::make_unique<PlayerRunAudio>(*play->player_);
  play->navigator_ = std::make_unique<DirectPlayNavigator>(storeId);

  platform::GameObject* root = platform::Engine::Instance().CreateObject("OnManager");
  play->root_ = root->Weak();
  OnManager* run = BuildPlayField(root, play->audio_.get(), play->navigator_.get());
  run->song = chart;
  run->songData = record;
  run->run.musicID = load.handle;
  run->currentSongInfo = OnSongInfo(record->name, storeId + ".mp3", storeId + "_imported");
  if (!run->Init()) {
    error = "the chart of \"" + storeId + "\" cannot be played";
    return nullptr;  // the destructor takes the scene down with it
  }
  play->run_ = run;
  Debug::Log("Direct play of " + storeId + (play->player_->IsSilent() ? " (silent)" : ""));
  return play;
}

DirectPlay::~DirectPlay() {
  if (run_ && root_.lock() && !run_->isFinishing())
    Debug::Log("Direct play stopped before the end of the run: " + std::to_string(run_->nTiles) + " of " +
               std::to_string(run_->noteCount()) + " tiles, score " + std::to_string(run_->score) +
               ", audio at " + std::to_string(static_cast<long>(player_->PositionMs(musicID_))) + " ms, view at " +
               std::to_string(static_cast<long>(run_->songTimeMs())) +
               " ms");
  // The run refers to the audio and navigator held here: it goes first.
  if (auto root = root_.lock()) platform::Engine::Instance().Destroy(root.get());
  if (player_ && musicID_) player_->Release(musicID_);
}

}  // namespace tilefall::app
