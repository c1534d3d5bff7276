#pragma once
// The controller of one run of one song: lays tiles from the chart ahead of the
// view, scrolls the note camera by the smoothed frame time (on an audio device,
// bent toward the song as the device plays it), retires tiles that
// left the screen, reads touches, counts hits and stars, adds score on release,
// and runs the death / revive / finish sequence. One instance per gameplay scene.
//
// Its code lives in six files: on_manager.cpp (lifecycle, Init, frame step,
// touches, pools), on_manager_start.cpp (run start: the chart, the song audio and
// its download, the loading overlay), on_manager_audio.cpp (the song audio in step
// with the view, the view on the audio device's clock, and the scene's and
// application's lifecycle),
// on_manager_effects.cpp (rating, star and background effects),
// on_manager_dead.cpp (death, revive, finish) and on_manager_pause.cpp (the run
// held still, the count before it goes on, the hint after a revive).
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/audio_clock_follower.h"
#include "gameplay/on_s_song.h"
#include "gameplay/on_song_info.h"
#include "gameplay/play_field_view.h"
#include "gameplay/run_outcome.h"
#include "gameplay/run_pause.h"
#include "gameplay/run_state.h"
#include "platform/component.h"
#include "platform/input.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace tilefall {
namespace platform {
class AudioPlayer;
}

class OnSNote;
class OnSimp;
class OnLong;
class RunNavigator;
struct SongDataModel;

class OnManager : public platform::Component {
 public:
  static constexpr float FINISH_TIME = 5.0f;
  static constexpr int kStartTileLayer = 12;
  static constexpr int32_t kStartTileLayerMask = 1 << kStartTileLayer;
  static constexpr const char* kScoreClip = "ScorePop";
  static constexpr double kErrorButtonsDelay = 1.1;  // s until retry and home after a failed download

  // The controller of the running gameplay scene, or none.
  static OnManager* Instance() { return instance_; }

  // --- What the continue offer and the result screen read ---
  // The run so far: its song, score, hits and stars.
  RunOutcome Outcome() const;
  // The result screen takes the run once (it pays once per run): false, when a
  // result already took it.
  bool TakeResult();
  const std::shared_ptr<OnSSong>& chart() const { return song; }  // the chart being played; none before the run

  // --- The run's parts, read only (the run writes them itself) ---
  const RunState& runState() const { return run; }          // start, lead-in, audio, death and finish flags
  const RunTiles& runTiles() const { return tiles; }        // pools, the field, the next tile, the lane choice
  const RunDeath& runDeath() const { return death; }        // the death sequence
  const RunLoading& runLoading() const { return loading; }  // chart, audio and download before the run
  const RunPause& runPause() const { return pause; }        // held still by the player or the application

  // --- Outside services (the scene's builder sets them) ---
  platform::AudioPlayer* audio = nullptr;  // the song audio; none: a silent run
  // Opens the continue offer and the result; none: the run opens nothing.
  void SetNavigator(RunNavigator* navigator) { this->navigator = navigator; }
  bool HasNavigator() const { return navigator != nullptr; }

  // The scene's objects; the scene's builder hands them over once.
  const PlayFieldView& field() const { return field_; }
  void SetField(const PlayFieldView& field) { field_ = field; }
  const PauseControls& pauseControls() const { return pauseControls_; }
  void SetPauseControls(const PauseControls& controls) { pauseControls_ = controls; }

  // --- Run start (on_manager_start.cpp) ---
  // The song's chart and audio, downloading the audio first when the song has an
  // address and no copy is kept; then Init. Without a song, or with a chart that
  // cannot be read, the loading overlay says so and offers only the way home.
  void StartSong(std::shared_ptr<SongDataModel> songData);
  void DownloadFail(const std::string& fail);
  void RetryDownload();  // the retry button
  void BackHome();       // the home buttons

  // The loop's state for a fresh run of `chart` (the run keeps it). False, with a
  // logged error, when there is no chart, no notes or no usable tempo.
  bool Init(std::shared_ptr<OnSSong> chart);

  // --- Steps of the frame ---
  void GenerateNextNotes();
  void UpdateTouch(int id, platform::Vector2 pos, platform::TouchPhase phase);
  void OnStartGame();

  // --- Death, revive and finish ---
  void GoDead();
  void TryToShowContinue();
  void Continue();
  void Finish();

  // --- Pause (on_manager_pause.cpp) ---
  // Whether the run can be held still now: it runs (or waits for its start tap,
  // the hit after a revive, or its death sequence to end), and neither the
  // continue offer nor the result is on its way.
  bool CanPause() const;
  // The pause button and the back key: the run holds still and the pause panel
  // opens. False when the run cannot pause now.
  bool PauseRun();
  // The panel's Resume: the count runs, then the field moves and the song goes on
  // from where the view stands.
  void ResumeRun();
  // Restart and Home: the run is left as it is, nothing of it is paid or stored,
  // its song stops and nothing of it moves again.
  void DiscardRun();
  // Restart: the same song again from its start, through the song manager.
  void RestartRun();
  bool isPaused() const { return pause.stage != PauseStage::Running; }

  // --- What the bot, tools and tests read ---
  float cameraY() const;  // the note camera object's y
  float screenBottom() const { return cameraY() - view.activeHeight / 2; }
  float touchLineY() const { return cameraY() + view.touchPos; }  // world y of the touch line
  int noteCount() const { return song ? static_cast<int>(song->notes.size()) : 0; }
  bool isFinishing() const { return finishedRun_; }
  // The song time the view shows, in ms: the chart time of what sits on the touch
  // line. Negative during the lead-in.
  double songTimeMs() const;
  // The tile each finger holds (a small flat map: no allocation per touch).
  OnSNote* HeldBy(int fingerId) const;
  const std::vector<std::pair<int, OnSNote*>>& holdNotes() const { return holdNotes_; }

 protected:
  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool pausing) override;

 private:
  friend struct OnManagerAccess;  // tests, benchmarks and the gallery stage a run's state

  static constexpr int LONG_NOTE_POOL_SIZE = 5;
  static constexpr int SIMPLE_NOTE_POOL_SIZE = 20;
  static constexpr platform::Vector2 DIAGON_VECTOR{-2000, 0};
  // Run start.
  static constexpr double kHomeOnlyButtonDelay = 1.2;   // s until the home-only button of a run that cannot start
  static constexpr double kDownloadTimeout = 15;        // s without progress before a download gives up
  static constexpr double kHiddenLoadingWait = 0.7;     // s before the loading overlay fades
  static constexpr double kHiddenLoadingFade = 0.5;     // s of its fade
  static constexpr const char* kOpeningClick = "open_click";  // sound of the scene's opening
  static constexpr int kMenuMusicFadeMs = 500;

  using NoteList = RunTiles::NoteList;

  // A tap's place: the world point and the tile under it, if any.
  struct TapHit {
    platform::Vector2 world;
    OnSNote* tile = nullptr;
  };

  // Steps of the frame (on_manager.cpp).
  void UpdateCamera(double dtms);
  void UpdateNotes(float deltaMs);
  void StartFinishWhenNoTileIsLeft();
  void UpdateTouch();
  void CheckMiss(platform::Vector2 origin);
  void UpdateNoStarted();
  void UpdateTouchNotStarted(platform::Vector2 pos);
  void UpdateProgressBar();
  OnLong* allocateLongNote();
  OnSimp* allocateSimpleNote();
  void InitNote(OnSNote* note);

  // Death (on_manager_dead.cpp).
  void UpdateDead();
  void UpdateBlink();

  // Touches (on_manager.cpp).
  void TouchBegan(int id, platform::Vector2 pos);
  TapHit HitTest(platform::Vector2 screenPos) const;
  void HoldTile(int id, OnSNote* tile, platform::Vector2 world);
  void CountHit();
  void ReleaseTouch(int id);

  // The view and the field (on_manager.cpp).
  double ScrolledY() const;
  void SetCameraY(double y, bool zeroZ);
  void RetireNote(NoteList::iterator it);
  void ForgetHeldTile(OnSNote* tile);  // no longer held, or off the field
  void AppendNote(OnSNote* note);
  void FitHitArea(OnSNote* note);
  void PreparePools();
  void PrepareEffects();  // on_manager_effects.cpp

  // Run start (on_manager_start.cpp).
  void DownloadMp3();
  void ProgressMp3Download(float progress);
  void DownloadFinish(const std::string& file);  // the downloaded bytes
  void ShowbtnWhenError();
  void ShowbtnHomeOny();
  void ShowInfo();
  platform::Routine HiddenLoading();
  bool Init();  // for `song`
  void ResetLoadingOverlay();
  void ShowDownloading();
  void CannotStart(const std::string& error);
  bool LoadAudio(const std::string& fileName, bool inWritableDirectory, std::string& error);
  void BeginRun();
  void StopDownload();
  void ReleaseAudio();

  // The song audio (on_manager_audio.cpp).
  void ResetAudioStart();
  void StepAudioStart(float smoothSeconds);
  void ResumeAudio();
  void PlayAudioFrom(double positionMs);
  // The view's advance this frame, in song ms: the frame's time, or on a device's
  // clock the follower's step toward where the song is heard.
  double ViewAdvanceMs(double frameMs);

  // Pause (on_manager_pause.cpp). HoldStill runs first in the frame step: true
  // while the field waits.
  bool HoldStill();
  void ResetPause();
  void HoldRun();
  bool StepCount();
  void ShowCount(int number);
  void StepReviveHint();

  // Effects (on_manager_effects.cpp).
  // The rating of a hit at `world` on `tile`: its burst and word where the tile was hit.
  platform::Routine UpdateBackgroundEffect(int star);
  platform::Routine ShowStar(int currentStar);
  void ShowRating(float viewportY, const OnSNote& tile, platform::Vector2 world);
  void StopRatingEffects(bool all = false);
  void ShowMissText();
  void ShowCulprit();  // the death's cause in red, and the field shaken

  // What the continue offer and the result read (through Outcome()).
  std::shared_ptr<OnSSong> song;            // the chart being played
  std::shared_ptr<SongDataModel> songData;  // the song's catalogue record
  OnSongInfo currentSongInfo;               // the song's descriptor
  int nTiles = 0;                           // tiles hit so far
  int score = 0;                            // sum of the tile scores of released tiles
  int nStars = 0;                           // stars reached so far
  int scoreToNextStar = 0;                  // tiles still needed for the next star, set when the offer opens
  bool resultShown = false;                 // a result screen took this run

  // The run's parts.
  RunState run;
  RunTiles tiles;
  RunDeath death;
  RunView view;
  RunLoading loading;
  RunPause pause;
  RunNavigator* navigator = nullptr;

  static inline OnManager* instance_ = nullptr;
  PlayFieldView field_;
  PauseControls pauseControls_;
  NoteList spareNodes_;                              // list nodes ready for `tiles.notes`
  std::vector<std::pair<int, OnSNote*>> holdNotes_;  // finger id -> held tile
  std::vector<OnSNote*> heldTiles_;                  // the tiles on the field a finger holds (touchId >= 0)
  bool fieldInOrder_ = true;                         // each tile on the field lies no lower than the one laid before
  float fieldShortestTile_ = 0;                      // no tile on the field is shorter
  AudioClockFollower audioClock_;                    // the view on the device's clock, when the audio has one
  double audioStartInMs_ = 0;                        // until the audio is due to start, by the frame clock
  bool audioStarted_ = false;                        // the song audio was started in this run
  bool audioPending_ = false;                        // the audio waits for audioStartInMs_ to run out
  bool resumeAudioAfterScroll_ = false;              // the song goes on this frame where the view stands once it scrolled
  bool finishedRun_ = false;
  bool poolsCreated_ = false;
  platform::RoutineHandle download_ = platform::kNoRoutine;  // on the downloader's object
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // false once destroyed: late callbacks do nothing
};

}  // namespace tilefall
