// Run start of OnManager: the song's chart from the packed resources, its audio
// from the packed audio folder or the writable data directory (downloaded first
// when the song has an address and no copy is kept), then Init, the song's
// information and the loading overlay's fade. A run that cannot start says so on
// the loading overlay and offers the way home; a failed download offers a retry.
//
// Sections: Starting a song · The download · The overlay's buttons · Showing the
// song · Steps
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "content/asset_downloader.h"
#include "core/catalogue/song_data_model.h"
#include "core/config/packed_data_folder.h"
#include "core/files/file_utilities.h"
#include "gameplay/on_manager.h"
#include "gameplay/run_navigator.h"
#include "gameplay/scene_toggles.h"
#include "platform/audio/audio_player.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/ui/localization.h"
#include "platform/ui/tween_alpha.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/web/internet_reachability.h"
#include "platform/web/web_request.h"
#include "profile/high_score_manager.h"
#include "services/analytics/analytics_helper.h"

namespace tilefall {
using platform::Localization;

namespace {

void SetText(platform::UILabel* label, const std::string& text) {
  if (label) label->SetText(text);
}

// A store id names files of its own ("<id>.mp3", "<id>_imported"): letters,
// digits, '_', '-' and inner dots only, so it can never point into another folder.
bool IsPlainName(const std::string& id) {
  if (id.empty() || id.front() == '.') return false;
  return std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '.';
  });
}

std::string AudioFileOf(const SongDataModel& song) { return song.storeID + ".mp3"; }

}  // namespace

// --- Starting a song ---

void OnManager::StartSong(std::shared_ptr<SongDataModel> data) {
  ResetLoadingOverlay();
  songData = data;
  if (!data) {
    CannotStart("PSGameplay -> StartSong(NULL) Line 857");
    return;
  }
  currentSongInfo = OnSongInfo(data->name, "", "");
  const std::string& id = data->storeID;
  if (!IsPlainName(id)) {
    CannotStart("OnManager - the song's store id \"" + id + "\" is not a plain name: the run cannot start");
    return;
  }
  song = OnSSong::FromResource(kChartResourceFolder + id + "_imported");
  if (!song || !(song->bpm > 0) || !std::isfinite(song->bpm)) {
    CannotStart("OnManager - the chart of \"" + id + "\" is missing, unreadable, has no notes or no tempo: the run cannot start");
    return;
  }

  loading.audioInWritableDirectory = !data->songURL.empty();
  const std::string file = AudioFileOf(*data);
  std::string error;
  if (!loading.audioInWritableDirectory) {
    if (LoadAudio(file, false, error)) BeginRun();
    else CannotStart("OnManager - the packed audio of \"" + id + "\" cannot be loaded: " + error);
    return;
  }
  if (FileUtilities::IsFileExist(file)) {
    if (LoadAudio(file, true, error)) {
      BeginRun();
      return;
    }
    // A kept copy that does not load is of no use: it is fetched again.
    Debug::LogWarning("OnManager - the kept audio of \"" + id + "\" cannot be loaded, downloading it again: " + error);
    FileUtilities::DeleteFile(file);
  }
  if (platform::InternetReachability() == platform::NetworkReachability::NotReachable) {
    loading.failure = "No network to download the audio of \"" + id + "\"";
    Debug::LogWarning("OnManager - " + loading.failure);
    SetShown(field_.loadingIcon, true);
    SetText(field_.messageLabel, Localization::Get("er_download_song_failed"));
    SetText(field_.progressLabel, "0%");
    Invoke("ShowbtnWhenError", kErrorButtonsDelay, [this] { ShowbtnWhenError(); });
    return;
  }
  ShowDownloading();
  DownloadMp3();
}

// --- The download ---

void OnManager::DownloadMp3() {
  StopDownload();
  if (!songData) return;
  loading.downloading = true;
  // The downloader outlives this scene: its callbacks check that the run still lives.
  std::shared_ptr<bool> alive = alive_;
  download_ = AssetDownloader::Instance().DownloadAsset(
      songData->songURL,
      [this, alive](float progress) {
        if (*alive) ProgressMp3Download(progress);
      },
      [this, alive](const std::string& fail) {
        if (!*alive) return;
        download_ = platform::kNoRoutine;
        DownloadFail(fail);
      },
      [this, alive](const platform::WebRequest& response) {
        if (!*alive) return;
        download_ = platform::kNoRoutine;
        DownloadFinish(response.text());
      },
      kDownloadTimeout);
}

void OnManager::ProgressMp3Download(float progress) {
  const float fraction = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
  SetText(field_.progressLabel, std::to_string(static_cast<int>(fraction * 100)) + "%");
}

void OnManager::DownloadFinish(const std::string& file) {
  loading.downloading = false;
  if (!songData) return;
  const std::string name = AudioFileOf(*songData);
  // SaveFile writes the whole body atomically: a copy on disk is always complete.
  if (!FileUtilities::SaveFile(file, name)) {
    DownloadFail("The downloaded audio could not be written to " + FileUtilities::GetWritablePath(name));
    return;
  }
  SetText(field_.progressLabel, "100%");
  std::string error;
  if (!LoadAudio(name, true, error)) {
    // Not audio (an error page, a damaged answer): not kept, so a retry fetches it anew.
    FileUtilities::DeleteFile(name);
    DownloadFail(error);
    return;
  }
  Debug::Log("OnManager - downloaded the audio of \"" + songData->storeID + "\" (" + std::to_string(file.size()) +
             " bytes)");
  loading.downloaded = true;
  BeginRun();
}

void OnManager::DownloadFail(const std::string& fail) {
  loading.downloading = false;
  loading.failure = fail;
  Debug::LogWarning("OnManager - the song's audio could not be downloaded: " + fail);
  SetShown(field_.loadingIcon, true);
  SetText(field_.messageLabel, Localization::Get("er_download_storedata_failed"));
  Invoke("ShowbtnWhenError", kErrorButtonsDelay, [this] { ShowbtnWhenError(); });
}

// --- The overlay's buttons ---

void OnManager::RetryDownload() {
  if (run.isInit || !songData) return;  // loaded meanwhile: nothing to retry
  loading.failure.clear();
  SetShown(field_.errorButtons, false);
  ShowDownloading();
  // Shown again after the delay whatever the download does meanwhile (and not
  // earlier by a display still due from the last failure).
  CancelInvoke("ShowbtnWhenError");
  Invoke("ShowbtnWhenError", kErrorButtonsDelay, [this] { ShowbtnWhenError(); });
  DownloadMp3();
}

void OnManager::BackHome() {
  StopDownload();
  if (navigator) navigator->OpenHome();
}

void OnManager::ShowbtnWhenError() { SetShown(field_.errorButtons, true); }

void OnManager::ShowbtnHomeOny() { SetShown(field_.homeOnlyButton, true); }

// --- Showing the song ---

void OnManager::ShowInfo() {
  SetText(field_.songNameLabel, songData ? songData->name : currentSongInfo.title);
  SetText(field_.authorLabel, songData ? songData->author : "");
  int32_t bestScore = 0;
  int32_t bestStars = 0;
  if (songData && HighScoreManager::IsInstanceValid()) {
    bestScore = HighScoreManager::Instance().GetHighScore(songData->storeID, ScoreType::Score);
    bestStars = HighScoreManager::Instance().GetHighScore(songData->storeID, ScoreType::Star);
  }
  SetText(field_.bestScoreLabel, Localization::Get("high_score") + ": " + std::to_string(bestScore));
  for (size_t i = 0; i < field_.bestStars.size(); ++i) {
    platform::GameObject* indicator = field_.bestStars[i];
    if (indicator && !indicator->children().empty())
      indicator->children().front()->SetActive(static_cast<int32_t>(i) < bestStars);
  }
  if (songData) {
    AnalyticsHelper::Instance().LogSongStart(songData);
    AnalyticsHelper::Instance().LogGameStarted();
  }
}

platform::Routine OnManager::HiddenLoading() {
  co_await platform::WaitForSeconds(kHiddenLoadingWait);
  if (field_.loadingTween) field_.loadingTween->PlayForward();
  if (field_.progressBarTween) field_.progressBarTween->SetEnabled(true);
  co_await platform::WaitForSeconds(kHiddenLoadingFade);
  SetShown(field_.loadingOverlay, false);
  run.loadedData = true;
}

// --- Steps ---

// A fresh start: no run, no audio, nothing pending, the overlay up with nothing
// on it yet.
void OnManager::ResetLoadingOverlay() {
  StopDownload();
  ReleaseAudio();
  StopAllRoutines();
  CancelInvoke("ShowbtnWhenError");
  CancelInvoke("ShowbtnHomeOny");
  CancelInvoke("Finish");
  run.isInit = false;
  run.loadedData = false;
  run.started = false;
  loading = RunLoading{};
  if (field_.loadingTween) {
    field_.loadingTween->SetEnabled(false);
    field_.loadingTween->Sample(0);
  }
  SetShown(field_.loadingOverlay, true);
  SetShown(field_.loadingIcon, false);
  SetText(field_.messageLabel, "");
  SetText(field_.progressLabel, "");
  SetShown(field_.errorButtons, false);
  SetShown(field_.homeOnlyButton, false);
}

void OnManager::ShowDownloading() {
  SetShown(field_.loadingIcon, true);
  SetText(field_.messageLabel, Localization::Get("maingame_downloading"));
  SetText(field_.progressLabel, "0%");
}

// Nothing of the run is left going: the chart and audio are let go, and the
// overlay offers only the way home.
void OnManager::CannotStart(const std::string& error) {
  Debug::LogError(error);
  loading.failure = error;
  run.isInit = false;
  song = nullptr;
  ReleaseAudio();
  SetText(field_.messageLabel, Localization::Get("er_parse_song_failed"));
  Invoke("ShowbtnHomeOny", kHomeOnlyButtonDelay, [this] { ShowbtnHomeOny(); });
}

bool OnManager::LoadAudio(const std::string& fileName, bool inWritableDirectory, std::string& error) {
  ReleaseAudio();
  if (!audio) return true;  // a silent run
  const platform::AudioLoad load = audio->Load(fileName, inWritableDirectory);
  if (!load) {
    error = load.error;
    return false;
  }
  run.musicID = load.handle;
  return true;
}

void OnManager::BeginRun() {
  if (!Init()) CannotStart("OnManager - the chart of \"" + (songData ? songData->storeID : std::string()) +
                           "\" cannot be played: the run cannot start");
}

void OnManager::StopDownload() {
  if (download_ != platform::kNoRoutine && AssetDownloader::IsInstanceValid())
    AssetDownloader::Instance().StopRoutine(download_);
  download_ = platform::kNoRoutine;
  loading.downloading = false;
}

void OnManager::ReleaseAudio() {
  if (audio && run.musicID != platform::kNoAudio) {
    audio->Pause(run.musicID);
    audio->Release(run.musicID);
  }
  run.musicID = platform::kNoAudio;
}

}  // namespace tilefall
