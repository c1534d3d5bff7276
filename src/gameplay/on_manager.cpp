// The play controller's view, Init, frame step, touches and pools.
//
// Sections: The view · What the run has come to · Init · Frame step · Laying and retiring tiles · Touches ·
// Before the start · Pools
#include "gameplay/on_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/catalogue/song_data_model.h"
#include "gameplay/field_capacity.h"
#include "gameplay/on_long.h"
#include "gameplay/on_simp.h"
#include "gameplay/scene_toggles.h"
#include "platform/audio/audio_player.h"
#include "platform/box_collider_2d.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/frame_time.h"
#include "platform/physics2d.h"
#include "platform/random.h"
#include "platform/ui/tween_alpha.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_event_system.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_progress_bar.h"
#include "platform/ui/ui_root.h"

namespace tilefall {
using platform::GameObject;
using platform::TouchPhase;
using platform::Vector2;
using platform::Vector3;

namespace {
constexpr float kTile = OnSNote::kTileSize;
constexpr size_t kSpareNodes = 64;
constexpr size_t kHoldSlots = 16;
constexpr int kMaxPreparedTiles = 1024;  // per kind: a chart denser than this grows its pools while it plays
constexpr float kMaxRunStepSeconds = 0.25f;  // the longest frame the run takes whole
}  // namespace

// --- The view ---

float OnManager::cameraY() const {
  return field_.noteCamera ? field_.noteCamera->gameObject().localPosition().y : 0;
}

double OnManager::ScrolledY() const {
  // The double is the camera's precise position as long as nothing else moved
  // the camera object; after such a move the object is the truth.
  const float objectY = cameraY();
  return static_cast<float>(view.cameraY) == objectY ? view.cameraY : objectY;
}

void OnManager::SetCameraY(double y, bool zeroZ) {
  view.cameraY = y;
  if (!field_.noteCamera) return;
  auto& cam = field_.noteCamera->gameObject();
  auto p = cam.localPosition();
  cam.SetLocalPosition({p.x, static_cast<float>(y), zeroZ ? 0 : p.z});
}

double OnManager::songTimeMs() const {
  if (!(run.unitsPerMs > 0)) return 0;
  return ScrolledY() / run.unitsPerMs - run.waitDuration * 1000.0;
}

OnSNote* OnManager::HeldBy(int fingerId) const {
  for (const auto& [id, note] : holdNotes_)
    if (id == fingerId) return note;
  return nullptr;
}

// --- What the run has come to ---

RunOutcome OnManager::Outcome() const {
  RunOutcome outcome;
  outcome.songData = songData;
  outcome.title = currentSongInfo.title.empty() && songData ? songData->name : currentSongInfo.title;
  outcome.score = score;
  outcome.nTiles = nTiles;
  outcome.nStars = nStars;
  outcome.noteCount = noteCount();
  outcome.scoreToNextStar = scoreToNextStar;
  return outcome;
}

bool OnManager::TakeResult() {
  if (resultShown) return false;
  resultShown = true;
  return true;
}

// --- Init ---

bool OnManager::Init(std::shared_ptr<OnSSong> chart) {
  song = std::move(chart);
  return Init();
}

bool OnManager::Init() {
  // Whatever ran before is over: a refused chart leaves no run going, and a
  // result still due from the last run's death does not open over the new one.
  run.isInit = false;
  CancelInvoke("Finish");
  if (!song) {
    Debug::LogError("OnManager - Init without a chart: the run cannot start");
    return false;
  }
  if (song->notes.empty()) {
    Debug::LogError("OnManager - the chart has no notes: the run cannot start");
    return false;
  }
  if (!(song->bpm > 0) || !std::isfinite(song->bpm)) {
    Debug::LogError("OnManager - the chart's tempo is not a positive number: the run cannot start");
    return false;
  }
  run.finished = run.finishing = false;
  finishedRun_ = false;
  resultShown = false;
  run.unitsPerMs = song->bpm / 60;
  if (field_.uiRoot) view.activeHeight = field_.uiRoot->activeHeight();
  if (field_.noteCamera) field_.noteCamera->SetOrthographicHeight(view.activeHeight);
  SetCameraY(0, false);

  view.touchPos = -view.activeHeight / 2 + kTile;
  SetLocalY(field_.touchLine, view.touchPos);
  SetLocalY(field_.startNote, view.touchPos);
  SetShown(field_.startNote, true);
  SetShown(field_.deadNote, false);

  tiles.iLastVisibleNote = 0;
  run.waitDuration = run.waitTime = std::max(0.0f, kTile / run.unitsPerMs - song->notes[0].timeMs) / 1000;
  ResetAudioStart();

  if (poolsCreated_) {
    for (auto* note : tiles.longNotePool) SetShown(&note->gameObject(), false);
    for (auto* note : tiles.simpleNotePool) SetShown(&note->gameObject(), false);
  } else {
    poolsCreated_ = true;
    tiles.longNotePool.reserve(64);
    tiles.simpleNotePool.reserve(128);
    for (int i = 0; i < LONG_NOTE_POOL_SIZE; ++i)
      if (field_.longNote) {
        auto* note = field_.longNote(&gameObject());
        InitNote(note);
        tiles.longNotePool.push_back(note);
      }
    for (int i = 0; i < SIMPLE_NOTE_POOL_SIZE; ++i)
      if (field_.simpleNote) {
        auto* note = field_.simpleNote(&gameObject());
        InitNote(note);
        tiles.simpleNotePool.push_back(note);
      }
    for (size_t i = 0; i < kSpareNodes; ++i) spareNodes_.push_back(nullptr);
    holdNotes_.reserve(kHoldSlots);
    heldTiles_.reserve(kHoldSlots);
  }
  while (!tiles.notes.empty()) RetireNote(tiles.notes.begin());
  PreparePools();
  PrepareEffects();

  holdNotes_.clear();
  heldTiles_.clear();
  ResetPause();
  resumeAudioAfterScroll_ = false;
  tiles.noteToTouch = nullptr;
  run.paused = run.dead = run.started = false;
  run.isInit = true;
  nStars = nTiles = score = scoreToNextStar = 0;
  if (field_.progressBar) field_.progressBar->SetValue(0);
  if (field_.scoreLabel) field_.scoreLabel->SetText("0");
  SetShown(field_.startBanner, true);

  ShowInfo();
  StartRoutine(HiddenLoading());
  return true;
}

// --- Frame step ---

void OnManager::Update() {
  if (!song || !run.isInit) return;
  if (HoldStill()) return;  // paused, or counting in before the field moves again
  GenerateNextNotes();
  if (run.started) {
    // While dead or offered to continue, time stands still for the run: the
    // lead-in, the audio start and the finish wait, so a revive always gives the
    // player the tiles that were left.
    if (run.dead) {
      UpdateDead();
      return;
    }
    // A stall of the game (a slow disk, a busy machine) moves the run on by at
    // most kMaxRunStepSeconds, so its tiles do not pass unseen; on an audio
    // device the clock follower brings the view back to the heard song.
    const float smooth = std::min(platform::Time::smoothDeltaTime(), kMaxRunStepSeconds);
    // One countdown: first the lead-in, then, once no tile is left to play, the
    // time to the finish.
    if (run.waitTime >= 0) {
      run.waitTime -= smooth;
      if (run.waitTime <= 0 && run.finishing) Finish();
    }
    StepAudioStart(smooth);
    // Touches first, against the field as it was drawn when the player touched
    // it: a late frame scrolls further, but never past a tile touched in time.
    UpdateTouch();
    if (run.dead) return;  // a wrong tap
    // On a device's clock the view moves by the real time; the same bound holds.
    const double dtms = std::min(ViewAdvanceMs(static_cast<double>(smooth) * 1000 * run.speedModifier),
                                 static_cast<double>(kMaxRunStepSeconds) * 1000 * run.speedModifier);
    UpdateCamera(dtms);
    if (resumeAudioAfterScroll_) {
      resumeAudioAfterScroll_ = false;
      ResumeAudio();
    }
    UpdateNotes(static_cast<float>(std::max(0.0, dtms)));
    if (!run.dead) StartFinishWhenNoTileIsLeft();
  } else if (run.loadedData) {
    UpdateNoStarted();
  }
}

// The finish countdown starts once every chart note is laid and every tile on
// the field was touched and let go (or dropped while held as it left the screen).
void OnManager::StartFinishWhenNoTileIsLeft() {
  if (!run.finished || run.finishing) return;
  for (const OnSNote* tile : tiles.notes)
    if (!tile->touched || tile->Hold()) return;
  run.finishing = true;
  run.waitTime = std::max(run.waitTime, 0.0f) + FINISH_TIME;
}

void OnManager::UpdateCamera(double dtms) { SetCameraY(ScrolledY() + run.unitsPerMs * dtms, false); }

void OnManager::UpdateProgressBar() {
  if (field_.progressBar && noteCount() > 0) field_.progressBar->SetValue(static_cast<float>(nTiles) / noteCount());
}

// --- Laying and retiring tiles ---

void OnManager::GenerateNextNotes() {
  const float horizon = cameraY() + view.activeHeight + kTile;
  if (!tiles.notes.empty() && tiles.notes.back()->Top() > horizon) return;
  const int count = noteCount();
  const float beatMs = 60000 / song->bpm;
  bool laid = false;
  while (tiles.iLastVisibleNote < count) {
    const OnSSong::Note& n = song->notes[static_cast<size_t>(tiles.iLastVisibleNote)];
    OnSNote* tile = n.durationMs < beatMs ? static_cast<OnSNote*>(allocateSimpleNote())
                                          : static_cast<OnSNote*>(allocateLongNote());
    tile->Setup(n.timeMs, n.durationMs, run.unitsPerMs);
    FitHitArea(tile);
    const float y = view.touchPos + run.unitsPerMs * (n.timeMs + run.waitDuration * 1000);

    // Lanes still covered by their last tile, and the lane just used, are closed.
    int j = 0;
    for (int k = 0; k < 4; ++k) {
      if (tiles.occupiers[k] && tiles.occupiers[k]->Top() < y) tiles.occupiers[k] = nullptr;
      if (!tiles.occupiers[k] && k != tiles.iLastSlot) tiles.slots[j++] = k;
    }
    const int r = j == 0 ? platform::Random::Range(0, 4) : platform::Random::Range(0, j);
    const int lane = tiles.slots[r];

    tiles.iLastSlot = lane;
    tiles.occupiers[lane] = tile;
    tile->gameObject().SetLocalPosition({OnSNote::kLaneWidth * lane - 405, y, 0});
    tile->gameObject().SetActive(true);
    AppendNote(tile);
    laid = true;

    ++tiles.iLastVisibleNote;
    if (tiles.iLastVisibleNote >= count) run.finished = true;
    if (tile->Bottom() > horizon) break;
  }
  // A fresh next tile once tiles were laid (also when the chart ran out while
  // laying, so that a chart lying wholly below the horizon can be played).
  if (laid && !tiles.noteToTouch) {
    for (OnSNote* note : tiles.notes)
      if (!note->touched) {
        tiles.noteToTouch = note;
        break;
      }
  }
}

void OnManager::UpdateNotes(float deltaMs) {
  const float bottom = screenBottom();
  // On a field laid bottom to top, the first tile less than the shortest tile's
  // height below the screen ends the walk: neither it nor any tile above can
  // have left the screen.
  const float keptFrom = bottom - fieldShortestTile_;
  for (auto it = tiles.notes.begin(); it != tiles.notes.end();) {
    auto next = std::next(it);
    OnSNote* tile = *it;
    if (fieldInOrder_ && tile->Bottom() >= keptFrom) break;
    if (tile->NeedUpdate()) tile->UpdateActions(deltaMs);
    if (tile->Bottom() >= bottom - tile->height) {
      it = next;
      continue;
    }
    if (tile->Hold()) {
      // Held off the screen: the finger is let go and the tile scores nothing.
      const int finger = tile->touchId;
      holdNotes_.erase(std::remove_if(holdNotes_.begin(), holdNotes_.end(),
                                      [&](const auto& entry) { return entry.first == finger; }),
                       holdNotes_.end());
    } else if (!tile->touched) {
      death.missedTap = false;
      GoDead();
      return;
    }
    RetireNote(it);
    it = next;
  }
  // The held tiles above where the walk ended (on a field out of order the walk
  // went through every tile).
  if (!fieldInOrder_) return;
  for (OnSNote* tile : heldTiles_)
    if (tile->Bottom() >= keptFrom) tile->UpdateActions(deltaMs);
}

// --- Touches ---

void OnManager::UpdateTouch() {
  const int count = platform::Input::touchCount();
  // A finger that went down on a control (the pause button) is the UI's.
  const platform::UIEventSystem* ui =
      platform::UIEventSystem::IsInstanceValid() ? &platform::UIEventSystem::Instance() : nullptr;
  for (int i = 0; i < count; ++i) {
    const platform::Touch touch = platform::Input::GetTouch(i);
    if (ui && ui->HoldsFinger(touch.fingerId)) continue;
    UpdateTouch(touch.fingerId, touch.position, touch.phase);
  }
}

void OnManager::UpdateTouch(int id, Vector2 pos, TouchPhase phase) {
  if (phase == TouchPhase::Began) TouchBegan(id, pos);
  else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) ReleaseTouch(id);
}

// A finger down: a hit on the next tile, a wrong tap beside it, or nothing.
void OnManager::TouchBegan(int id, Vector2 pos) {
  if (!field_.noteCamera) return;
  const TapHit hit = HitTest(pos);
  if (!hit.tile) {
    CheckMiss(hit.world);
    return;
  }
  if (hit.tile != tiles.noteToTouch || hit.tile->touched) return;
  HoldTile(id, hit.tile, hit.world);
  // The rating goes by the tap's height on the screen; its effects stand where the tile was hit.
  ShowRating(field_.noteCamera->WorldToViewportPoint({hit.world.x, hit.world.y, 0}).y, *hit.tile, hit.world);
  if (run.paused) {
    // The first hit after a revive or an application pause resumes the song:
    // after a revive at once (the board stands still this frame), after a
    // pause where the view stands once this frame has scrolled.
    const bool revived = run.dead;
    run.paused = false;
    run.dead = false;
    if (revived) ResumeAudio();
    else resumeAudioAfterScroll_ = true;
  }
  CountHit();
}

OnManager::TapHit OnManager::HitTest(Vector2 screenPos) const {
  TapHit hit;
  const Vector3 world = field_.noteCamera->ScreenToWorldPoint({screenPos.x, screenPos.y, 0});
  hit.world = {world.x, world.y};
  platform::BoxCollider2D* area =
      platform::Physics2D::OverlapArea(hit.world, {world.x, world.y - 0.001f}, OnSNote::kTileLayerMask);
  hit.tile = area ? area->GetComponent<OnSNote>() : nullptr;
  return hit;
}

// The finger takes the tile; the tile after it becomes the next to touch.
void OnManager::HoldTile(int id, OnSNote* tile, Vector2 world) {
  bool replaced = false;
  for (auto& entry : holdNotes_)
    if (entry.first == id) {
      entry.second = tile;
      replaced = true;
    }
  if (!replaced) holdNotes_.emplace_back(id, tile);
  const bool wasHeld = tile->Hold();
  tile->TouchDown(id, world);
  if (!wasHeld && tile->Hold()) heldTiles_.push_back(tile);
  const auto next = std::next(tile->fieldPlace);
  tiles.noteToTouch = next == tiles.notes.end() ? nullptr : *next;
}

// One more tile hit: the progress bar, and a star at each third of the notes.
void OnManager::CountHit() {
  ++nTiles;
  UpdateProgressBar();
  if (nTiles >= (noteCount() / 3) * (nStars + 1)) {
    ++nStars;
    StartRoutine(UpdateBackgroundEffect(nStars));
  }
}

// A finger up: the tile it held scores.
void OnManager::ReleaseTouch(int id) {
  for (auto it = holdNotes_.begin(); it != holdNotes_.end(); ++it) {
    if (it->first != id) continue;
    OnSNote* tile = it->second;
    holdNotes_.erase(it);
    tile->TouchUp(id);
    if (!tile->Hold()) ForgetHeldTile(tile);
    score += tile->score();
    if (field_.scoreAnimation) field_.scoreAnimation->Play(kScoreClip);
    if (field_.scoreLabel) field_.scoreLabel->SetText(std::to_string(score));
    break;
  }
}

void OnManager::CheckMiss(Vector2 origin) {
  const platform::RaycastHit2D hit =
      platform::Physics2D::Linecast(origin - DIAGON_VECTOR, origin + DIAGON_VECTOR, OnSNote::kTileLayerMask);
  OnSNote* tile = hit ? hit.collider->GetComponent<OnSNote>() : nullptr;
  if (!tile || tile != tiles.noteToTouch) return;  // empty field above or below, or another tile: free
  const float camX = field_.noteCamera ? field_.noteCamera->gameObject().position().x : 0;
  death.lineMissed = static_cast<int>(std::floor((origin.x - camX) / OnSNote::kLaneWidth));
  death.missedTap = true;
  GoDead();
}

// --- Before the start ---

void OnManager::UpdateNoStarted() {
  if (platform::Input::touchCount() > 0) UpdateTouchNotStarted(platform::Input::GetTouch(0).position);
}

void OnManager::UpdateTouchNotStarted(Vector2 pos) {
  if (!field_.bgCamera) return;
  const Vector3 world = field_.bgCamera->ScreenToWorldPoint({pos.x, pos.y, 0});
  platform::BoxCollider2D* hit = platform::Physics2D::OverlapArea(
      {world.x, world.y}, {world.x + 0.001f, world.y - 0.1f}, kStartTileLayerMask);
  if (hit && hit->GetComponent<OnSNote>()) OnStartGame();
}

void OnManager::OnStartGame() {
  run.started = true;
  SetShown(field_.startNote, false);
  SetShown(field_.startBanner, false);
}

// --- Pools ---

namespace {

// A tile from its pool, or a new one from the template when the pool is empty.
template <typename Tile, typename Template, typename Init>
Tile* TakeFromPool(std::vector<Tile*>& pool, const Template& make, GameObject* parent, const Init& init) {
  if (pool.empty()) {
    Tile* tile = make ? make(parent) : nullptr;
    init(tile);
    return tile;
  }
  Tile* tile = pool.back();
  pool.pop_back();
  return tile;
}

}  // namespace

OnLong* OnManager::allocateLongNote() {
  return TakeFromPool(tiles.longNotePool, field_.longNote, &gameObject(), [this](OnSNote* note) { InitNote(note); });
}

OnSimp* OnManager::allocateSimpleNote() {
  return TakeFromPool(tiles.simpleNotePool, field_.simpleNote, &gameObject(),
                      [this](OnSNote* note) { InitNote(note); });
}

void OnManager::PreparePools() {
  // The pools grow once, here, to what the chart's densest stretch holds on the
  // field, so that laying tiles during the song creates none (the pools still
  // grow on demand past a chart beyond kMaxPreparedTiles).
  const FieldCapacity need = DensestStretch(*song, run.unitsPerMs, view.activeHeight, kTile);
  const auto grow = [this](auto& pool, const auto& make, int wanted) {
    const size_t target = static_cast<size_t>(std::min(wanted, kMaxPreparedTiles));
    if (!make || pool.size() >= target) return;
    pool.reserve(target);
    while (pool.size() < target) {
      auto* note = make(&gameObject());
      if (!note) return;
      InitNote(note);
      pool.push_back(note);
    }
  };
  grow(tiles.simpleNotePool, field_.simpleNote, need.shortTiles);
  grow(tiles.longNotePool, field_.longNote, need.longTiles);
  const size_t nodes = static_cast<size_t>(std::min(need.allTiles, 2 * kMaxPreparedTiles));
  while (spareNodes_.size() < nodes) spareNodes_.push_back(nullptr);
}

void OnManager::InitNote(OnSNote* note) {
  if (!note) return;
  auto& object = note->gameObject();
  if (object.parent() != &gameObject()) object.SetParent(&gameObject());
  note->hitArea = note->GetComponent<platform::BoxCollider2D>();
  object.SetLocalScale({1, 1, 1});
  object.SetActive(false);
}

void OnManager::FitHitArea(OnSNote* note) {
  if (auto* area = note->hitArea) {
    area->SetSize({OnSNote::kLaneWidth, note->height});
    area->SetOffset({0, note->height / 2});
  }
}

void OnManager::AppendNote(OnSNote* note) {
  if (tiles.notes.empty()) {
    fieldInOrder_ = true;
    fieldShortestTile_ = note->height;
  } else {
    if (note->Bottom() < tiles.notes.back()->Bottom()) fieldInOrder_ = false;  // a chart out of time order
    fieldShortestTile_ = std::min(fieldShortestTile_, note->height);
  }
  if (spareNodes_.empty()) spareNodes_.push_back(nullptr);  // only when the field is fuller than ever
  tiles.notes.splice(tiles.notes.end(), spareNodes_, spareNodes_.begin());
  tiles.notes.back() = note;
  note->fieldPlace = std::prev(tiles.notes.end());
}

void OnManager::RetireNote(NoteList::iterator it) {
  OnSNote* tile = *it;
  tile->gameObject().SetActive(false);
  if (tile->Hold()) ForgetHeldTile(tile);
  if (tile->kind() == OnSNote::Kind::Short) tiles.simpleNotePool.push_back(static_cast<OnSimp*>(tile));
  else tiles.longNotePool.push_back(static_cast<OnLong*>(tile));
  if (tiles.noteToTouch == tile) tiles.noteToTouch = nullptr;
  spareNodes_.splice(spareNodes_.end(), tiles.notes, it);
}

void OnManager::ForgetHeldTile(OnSNote* tile) {
  const auto found = std::find(heldTiles_.begin(), heldTiles_.end(), tile);
  if (found != heldTiles_.end()) heldTiles_.erase(found);
}

}  // namespace tilefall
