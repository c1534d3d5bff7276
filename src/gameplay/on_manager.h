#pragma once
// The controller of one run of one song: lays tiles from the chart ahead of the
// view, scrolls the note camera by the smoothed frame time, retires tiles that
// left the screen, reads touches, counts hits and stars, adds score on release,
// and runs the death / revive / finish sequence. One instance per gameplay scene.
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <utility>
#include <vector>

#include "gameplay/on_s_song.h"
#include "gameplay/on_song_info.h"
#include "platform/component.h"
#include "platform/input.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/routine.h"

namespace tilefall {

class OnSNote;
class OnSimp;
class OnLong;
namespace platform {
class Camera;
class UILabel;
class UIAnimator;
class UISprite;
class ParticleEmitter;
class TweenAlpha;
class UIProgressBar;
class UIRoot;
}  // namespace platform
class RunAudio;
class RunNavigator;
class SongDataModel;

enum class DeadStatus { MOVING = 0, BLINKING = 1, IDLE = 2, REVIVED = 3 };

class OnManager : public platform::Component {
 public:
  static constexpr int LONG_NOTE_POOL_SIZE = 5;
  static constexpr int SIMPLE_NOTE_POOL_SIZE = 20;
  static constexpr float FINISH_TIME = 5.0f;
  static constexpr int kStartTileLayer = 12;
  static constexpr int32_t kStartTileLayerMask = 1 << kStartTileLayer;
  static constexpr platform::Vector2 DIAGON_VECTOR{-2000, 0};
  static constexpr const char* kScoreClip = "ScorePop";

  // The controller of the running gameplay scene, or none.
  static OnManager* Instance() { return instance_; }

  // Tile lists with a fixed node supply: laying and retiring move nodes between
  // `notes` and a spare list, so a running song allocates nothing.
  using NoteList = std::list<OnSNote*>;

  // Run state ------------------------------------------------------------------
  std::shared_ptr<OnSSong> song;
  int nTiles = 0;
  int score = 0;
  int nStars = 0;
  int scoreToNextStar = 0;
  OnSongInfo currentSongInfo;
  std::shared_ptr<SongDataModel> songData;
  float speedModifier = 1.0f;
  float unitsPerMs = 0;
  std::vector<OnLong*> longNotePool;
  std::vector<OnSimp*> simpleNotePool;
  NoteList notes;
  OnSNote* noteToTouch = nullptr;
  int iLastVisibleNote = 0;
  int musicID = 0;
  float waitTime = 0;
  float waitDuration = 0;
  bool isInit = false;
  float activeHeight = 1920;
  float touchPos = 0;
  bool finished = false;
  bool paused = false;
  bool dead = false;
  bool started = false;
  bool loadedData = false;
  std::array<OnSNote*, 4> occupiers{};
  std::array<int, 4> slots{0, 1, 2, 3};
  int iLastSlot = -1;

  // Death sequence ---------------------------------------------------------------
  DeadStatus deadStatus = DeadStatus::MOVING;
  bool missedTap = false;
  int lineMissed = 0;
  float targetCamPos = 0;
  float camMovingVel = 0;
  float deadTime = 0;
  float blinkTime = 0;
  bool blink = true;
  float blinkHeight = 486;
  platform::GameObject* blinkNote = nullptr;

  // Scene references, set by the scene's layout ------------------------------------
  platform::Camera* noteCamera = nullptr;
  platform::Camera* bgCamera = nullptr;
  platform::Camera* camUI2D = nullptr;
  platform::UIRoot* uiRoot = nullptr;  // its active height is the view's height
  platform::GameObject* touchLine = nullptr;
  platform::GameObject* startNote = nullptr;
  platform::GameObject* startBanner = nullptr;
  platform::UILabel* scoreLabel = nullptr;
  platform::UIAnimator* scoreAnimation = nullptr;  // clip kScoreClip pops the label
  platform::ParticleEmitter* vfxPerfect = nullptr;
  platform::ParticleEmitter* vfxTextPerfect = nullptr;
  platform::ParticleEmitter* vfxGreat = nullptr;
  platform::ParticleEmitter* vfxTextGreat = nullptr;
  platform::ParticleEmitter* vfxTextCool = nullptr;
  platform::ParticleEmitter* vfxTextMiss = nullptr;
  platform::GameObject* deadNote = nullptr;
  platform::UILabel* songNameLabel = nullptr;
  platform::ParticleEmitter* bubbleParticles = nullptr;
  platform::ParticleEmitter* snowParticles = nullptr;
  platform::UISprite* sprMain = nullptr;
  platform::UISprite* sprStar1 = nullptr;
  platform::UISprite* sprStar2 = nullptr;
  platform::TweenAlpha* tweenStar1 = nullptr;
  platform::TweenAlpha* tweenStar2 = nullptr;
  std::array<platform::TweenAlpha*, 3> star{};  // star indicators, each with its alpha tween
  std::array<platform::GameObject*, 3> listStarActive{};
  platform::GameObject* loadingOverlay = nullptr;
  platform::TweenAlpha* loadingTween = nullptr;
  platform::TweenAlpha* progressBarTween = nullptr;
  platform::UIProgressBar* progressBar = nullptr;
  // Tile templates: make one new tile under the given parent.
  OnSimp* (*simpleNote)(platform::GameObject* parent) = nullptr;
  OnLong* (*longNote)(platform::GameObject* parent) = nullptr;

  // Outside services (seams until the audio player and scene navigation land).
  RunAudio* audio = nullptr;
  RunNavigator* navigator = nullptr;

  // Run start: the loop's state for a fresh run of `song`. False, with a logged
  // error, when there is no chart, no notes or no usable tempo.
  bool Init();

  // Steps of the frame.
  void GenerateNextNotes();
  void UpdateCamera(float dtms);
  void UpdateNotes(float deltaMs);
  void UpdateTouch();
  void UpdateTouch(int id, platform::Vector2 pos, platform::TouchPhase phase);
  void CheckMiss(platform::Vector2 origin);
  void UpdateNoStarted();
  void UpdateTouchNotStarted(platform::Vector2 pos);
  void OnStartGame();
  void UpdateProgressBar();
  platform::Routine UpdateBackgroundEffect(int star);
  platform::Routine ShowStar(int currentStar);
  OnLong* allocateLongNote();
  OnSimp* allocateSimpleNote();
  void InitNote(OnSNote* note);

  // Death, revive and finish.
  void GoDead();
  void UpdateDead();
  void UpdateBlink();
  void TryToShowContinue();
  void Continue();
  void Finish();

  // Helpers the bot, tools and tests read.
  float cameraY() const;
  float screenBottom() const { return cameraY() - activeHeight / 2; }
  float touchLineY() const { return cameraY() + touchPos; }  // world y of the touch line
  int noteCount() const { return song ? static_cast<int>(song->notes.size()) : 0; }
  bool isFinishing() const { return finishedRun_; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool pausing) override;

 private:
  void SetCameraY(float y, bool zeroZ);
  void RetireNote(NoteList::iterator it);
  void AppendNote(OnSNote* note);
  void FitHitArea(OnSNote* note);
  void ShowRating(float viewportY);
  void StopRatingEffects();
  platform::Routine HiddenLoading();
  void ShowInfo();

  static inline OnManager* instance_ = nullptr;
  NoteList spareNodes_;  // list nodes ready for `notes`
  std::vector<std::pair<int, OnSNote*>> holdNotes_;  // finger id -> held tile
  bool finishedRun_ = false;
  bool poolsCreated_ = false;

 public:
  // The tile each finger holds (a small flat map: no allocation per touch).
  OnSNote* HeldBy(int fingerId) const;
  const std::vector<std::pair<int, OnSNote*>>& holdNotes() const { return holdNotes_; }
};

}  // namespace tilefall
