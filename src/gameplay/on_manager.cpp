#include "gameplay/on_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "gameplay/on_long.h"
#include "gameplay/on_simp.h"
#include "gameplay/run_audio.h"
#include "gameplay/run_navigator.h"
#include "platform/box_collider_2d.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/frame_time.h"
#include "platform/physics2d.h"
#include "platform/random.h"
#include "platform/ui/particle_emitter.h"
#include "platform/ui/tween_alpha.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_progress_bar.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_sprite.h"

namespace tilefall {
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using platform::TouchPhase;

namespace {

constexpr float kTile = OnSNote::kTileSize;

void SetShown(GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
void SetShown(platform::Component* component, bool shown) {
  if (component) component->gameObject().SetActive(shown);
}
void SetComponentEnabled(platform::Component* component, bool enabled) {
  if (component) component->SetEnabled(enabled);
}
void SetLocalY(GameObject* object, float y) {
  if (!object) return;
  auto p = object->localPosition();
  object->SetLocalPosition({p.x, y, p.z});
}

}  // namespace

// Lifecycle ----------------------------------------------------------------------

void OnManager::Start() { instance_ = this; }

void OnManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
  if (audio) audio->PauseAll();
}

// Sent to the background: the song stops and resumes at the next hit; the view
// keeps scrolling meanwhile.
void OnManager::OnApplicationPause(bool pausing) {
  if (!pausing || !audio || !audio->IsPlaying(musicID)) return;
  audio->Pause(musicID);
  paused = true;
}

float OnManager::cameraY() const { return noteCamera ? noteCamera->gameObject().localPosition().y : 0; }

void OnManager::SetCameraY(float y, bool zeroZ) {
  if (!noteCamera) return;
  auto& cam = noteCamera->gameObject();
  auto p = cam.localPosition();
  cam.SetLocalPosition({p.x, y, zeroZ ? 0 : p.z});
}

OnSNote* OnManager::HeldBy(int fingerId) const {
  for (const auto& [id, note] : holdNotes_)
    if (id == fingerId) return note;
  return nullptr;
}

// Run start ---------------------------------------------------------------------

bool OnManager::Init() {
  // Whatever ran before is over: a refused chart leaves no run going, and a
  // result still due from the last run's death does not open over the new one.
  isInit = false;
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
  finished = false;
  finishedRun_ = false;
  unitsPerMs = song->bpm / 60;
  if (uiRoot) activeHeight = uiRoot->activeHeight();
  if (noteCamera) noteCamera->SetOrthographicHeight(activeHeight);
  SetCameraY(0, false);

  touchPos = -activeHeight / 2 + kTile;
  SetLocalY(touchLine, touchPos);
  SetLocalY(startNote, touchPos);
  SetShown(startNote, true);
  SetShown(deadNote, false);

  iLastVisibleNote = 0;
  waitDuration = waitTime = std::max(0.0f, kTile / unitsPerMs - song->notes[0].timeMs) / 1000;

  if (poolsCreated_) {
    for (auto* note : longNotePool) SetShown(&note->gameObject(), false);
    for (auto* note : simpleNotePool) SetShown(&note->gameObject(), false);
  } else {
    poolsCreated_ = true;
    longNotePool.reserve(64);
    simpleNotePool.reserve(128);
    for (int i = 0; i < LONG_NOTE_POOL_SIZE; ++i)
      if (longNote) {
        auto* note = longNote(&gameObject());
        InitNote(note);
        longNotePool.push_back(note);
      }
    for (int i = 0; i < SIMPLE_NOTE_POOL_SIZE; ++i)
      if (simpleNote) {
        auto* note = simpleNote(&gameObject());
        InitNote(note);
        simpleNotePool.push_back(note);
      }
    for (int i = 0; i < 64; ++i) spareNodes_.push_back(nullptr);
    holdNotes_.reserve(16);
  }
  while (!notes.empty()) RetireNote(notes.begin());

  holdNotes_.clear();
  noteToTouch = nullptr;
  paused = dead = started = false;
  isInit = true;
  nStars = nTiles = score = scoreToNextStar = 0;
  if (progressBar) progressBar->SetValue(0);
  if (scoreLabel) scoreLabel->SetText("0");
  SetShown(startBanner, true);

  ShowInfo();
  StartRoutine(HiddenLoading());
  return true;
}

void OnManager::ShowInfo() {
  if (songNameLabel) songNameLabel->SetText(currentSongInfo.title);
}

platform::Routine OnManager::HiddenLoading() {
  co_await platform::WaitForSeconds(0.7);
  if (loadingTween) loadingTween->PlayForward();
  if (progressBarTween) progressBarTween->SetEnabled(true);
  co_await platform::WaitForSeconds(0.5);
  SetShown(loadingOverlay, false);
  loadedData = true;
}

// Frame step ----------------------------------------------------------------------

void OnManager::Update() {
  if (!song || !isInit) return;
  GenerateNextNotes();
  if (started) {
    const float smooth = platform::Time::smoothDeltaTime();
    if (waitTime >= 0) {
      waitTime -= smooth;
      if (waitTime <= 0) {
        if (finished) Finish();
        else if (audio) audio->Play(musicID);
      }
    }
    if (dead) {
      UpdateDead();
      return;
    }
    const float dtms = smooth * 1000 * speedModifier;
    UpdateCamera(dtms);
    UpdateNotes(dtms);
    UpdateTouch();
  } else if (loadedData) {
    UpdateNoStarted();
  }
}

void OnManager::GenerateNextNotes() {
  const float horizon = cameraY() + activeHeight + kTile;
  if (!notes.empty() && notes.back()->Top() > horizon) return;
  const int count = noteCount();
  const float beatMs = 60000 / song->bpm;
  bool laid = false;
  while (iLastVisibleNote < count) {
    const OnSSong::Note& n = song->notes[static_cast<size_t>(iLastVisibleNote)];
    OnSNote* tile = n.durationMs < beatMs ? static_cast<OnSNote*>(allocateSimpleNote())
                                          : static_cast<OnSNote*>(allocateLongNote());
    tile->Setup(n.timeMs, n.durationMs, unitsPerMs);
    FitHitArea(tile);
    const float y = touchPos + unitsPerMs * (n.timeMs + waitDuration * 1000);

    // Lanes still covered by their last tile, and the lane just used, are closed.
    int j = 0;
    for (int k = 0; k < 4; ++k) {
      if (occupiers[k] && occupiers[k]->Top() < y) occupiers[k] = nullptr;
      if (!occupiers[k] && k != iLastSlot) slots[j++] = k;
    }
    const int r = j == 0 ? platform::Random::Range(0, 4) : platform::Random::Range(0, j);
    const int lane = slots[r];

    iLastSlot = lane;
    occupiers[lane] = tile;
    tile->gameObject().SetLocalPosition({OnSNote::kLaneWidth * lane - 405, y, 0});
    tile->gameObject().SetActive(true);
    AppendNote(tile);
    laid = true;

    ++iLastVisibleNote;
    if (iLastVisibleNote >= count) {
      waitTime = FINISH_TIME;
      finished = true;
    }
    if (tile->Bottom() > horizon) break;
  }
  // A fresh next tile once tiles were laid (also when the chart ran out while
  // laying, so that a chart lying wholly below the horizon can be played).
  if (laid && !noteToTouch) {
    for (OnSNote* note : notes)
      if (!note->touched) {
        noteToTouch = note;
        break;
      }
  }
}

void OnManager::UpdateCamera(float dtms) { SetCameraY(cameraY() + unitsPerMs * dtms, false); }

void OnManager::UpdateNotes(float deltaMs) {
  const float bottom = screenBottom();
  for (auto it = notes.begin(); it != notes.end();) {
    auto next = std::next(it);
    OnSNote* tile = *it;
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
      missedTap = false;
      GoDead();
      return;
    }
    RetireNote(it);
    it = next;
  }
}

void OnManager::UpdateTouch() {
  const int count = platform::Input::touchCount();
  for (int i = 0; i < count; ++i) {
    const platform::Touch touch = platform::Input::GetTouch(i);
    UpdateTouch(touch.fingerId, touch.position, touch.phase);
  }
}

void OnManager::UpdateTouch(int id, Vector2 pos, TouchPhase phase) {
  if (phase == TouchPhase::Began) {
    if (!noteCamera) return;
    const Vector3 world = noteCamera->ScreenToWorldPoint({pos.x, pos.y, 0});
    const float x = world.x, y = world.y;
    const float v = noteCamera->WorldToViewportPoint({x, y, 0}).y;
    platform::BoxCollider2D* hit = platform::Physics2D::OverlapArea({x, y}, {x, y - 0.001f}, OnSNote::kTileLayerMask);
    OnSNote* tile = hit ? hit->GetComponent<OnSNote>() : nullptr;
    if (!tile) {
      CheckMiss({x, y});
      return;
    }
    if (tile != noteToTouch || tile->touched) return;

    bool replaced = false;
    for (auto& entry : holdNotes_)
      if (entry.first == id) {
        entry.second = tile;
        replaced = true;
      }
    if (!replaced) holdNotes_.emplace_back(id, tile);
    tile->TouchDown(id, {x, y});
    OnSNote* following = nullptr;
    for (auto it = notes.begin(); it != notes.end(); ++it)
      if (*it == tile) {
        auto next = std::next(it);
        following = next == notes.end() ? nullptr : *next;
        break;
      }
    noteToTouch = following;

    ShowRating(v);

    if (paused) {
      paused = false;
      dead = false;
      if (audio) audio->Play(musicID);
    }
    ++nTiles;
    UpdateProgressBar();
    if (nTiles >= (noteCount() / 3) * (nStars + 1)) {
      ++nStars;
      StartRoutine(UpdateBackgroundEffect(nStars));
    }
  } else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
    for (auto it = holdNotes_.begin(); it != holdNotes_.end(); ++it) {
      if (it->first != id) continue;
      OnSNote* tile = it->second;
      holdNotes_.erase(it);
      tile->TouchUp(id);
      score += tile->score();
      if (scoreAnimation) scoreAnimation->Play(kScoreClip);
      if (scoreLabel) scoreLabel->SetText(std::to_string(score));
      break;
    }
  }
}

void OnManager::CheckMiss(Vector2 origin) {
  const platform::RaycastHit2D hit =
      platform::Physics2D::Linecast(origin - DIAGON_VECTOR, origin + DIAGON_VECTOR, OnSNote::kTileLayerMask);
  OnSNote* tile = hit ? hit.collider->GetComponent<OnSNote>() : nullptr;
  if (!tile || tile != noteToTouch) return;  // empty field above or below, or another tile: free
  const float camX = noteCamera ? noteCamera->gameObject().position().x : 0;
  lineMissed = static_cast<int>(std::floor((origin.x - camX) / OnSNote::kLaneWidth));
  missedTap = true;
  GoDead();
}

void OnManager::UpdateNoStarted() {
  if (platform::Input::touchCount() > 0) UpdateTouchNotStarted(platform::Input::GetTouch(0).position);
}

void OnManager::UpdateTouchNotStarted(Vector2 pos) {
  if (!bgCamera) return;
  const Vector3 world = bgCamera->ScreenToWorldPoint({pos.x, pos.y, 0});
  platform::BoxCollider2D* hit = platform::Physics2D::OverlapArea({world.x, world.y}, {world.x + 0.001f, world.y - 0.1f},
                                              kStartTileLayerMask);
  if (hit && hit->GetComponent<OnSNote>()) OnStartGame();
}

void OnManager::OnStartGame() {
  started = true;
  SetShown(startNote, false);
  SetShown(startBanner, false);
}

void OnManager::UpdateProgressBar() {
  if (progressBar && noteCount() > 0) progressBar->SetValue(static_cast<float>(nTiles) / noteCount());
}

// Rating effects ------------------------------------------------------------------

void OnManager::StopRatingEffects() {
  for (platform::ParticleEmitter* effect : {vfxTextPerfect, vfxPerfect, vfxTextGreat, vfxGreat, vfxTextCool}) {
    if (effect && effect->isPlaying()) {
      effect->Stop();
      SetShown(effect, false);
    }
  }
}

void OnManager::ShowRating(float v) {
  try {
    StopRatingEffects();
    auto showAndPlay = [](platform::ParticleEmitter* effect) {
      if (!effect) return;
      SetShown(effect, true);
      effect->Play();
    };
    if (v >= 0.13f && v <= 0.38f) {
      showAndPlay(vfxTextPerfect);
      showAndPlay(vfxPerfect);
    } else if (v < 0.13f || v <= 0.45f) {
      showAndPlay(vfxTextGreat);
      showAndPlay(vfxGreat);
    } else {
      showAndPlay(vfxTextCool);
    }
  } catch (const std::exception& e) {
    Debug::LogError(std::string("OnManager - showing the rating effect failed: ") + e.what());
  }
}

// Stars ---------------------------------------------------------------------------

platform::Routine OnManager::ShowStar(int currentStar) {
  const int i = currentStar - 1;
  if (i < 0 || i >= static_cast<int>(star.size())) co_return;
  for (size_t k = 0; k < star.size(); ++k) SetShown(star[k], static_cast<int>(k) == i);
  platform::TweenAlpha* tween = star[static_cast<size_t>(i)];
  if (tween) tween->PlayForward();
  co_await platform::WaitForSeconds(4);
  if (tween) tween->PlayReverse();
  co_await platform::WaitForSeconds(1);
  SetShown(tween, false);
}

platform::Routine OnManager::UpdateBackgroundEffect(int starNumber) {
  StartRoutine(ShowStar(starNumber));
  if (starNumber == 1) {
    if (bubbleParticles) {
      SetShown(bubbleParticles, true);
      bubbleParticles->SetMaxParticles(30);
      bubbleParticles->Play();
    }
    SetShown(listStarActive[0], true);
    SetComponentEnabled(sprStar1, true);
    if (tweenStar1) tweenStar1->PlayForward();
    co_await platform::WaitForSeconds(4);
    SetComponentEnabled(sprMain, false);
  } else if (starNumber == 2) {
    if (snowParticles) {
      SetShown(snowParticles, true);
      snowParticles->SetMaxParticles(20);
      snowParticles->Play();
    }
    if (bubbleParticles) bubbleParticles->SetMaxParticles(40);
    SetShown(listStarActive[1], true);
    SetComponentEnabled(sprStar2, true);
    if (tweenStar2) tweenStar2->PlayForward();
    co_await platform::WaitForSeconds(4);
    SetComponentEnabled(sprStar1, false);
  } else if (starNumber == 3) {
    SetShown(listStarActive[2], true);
  }
}

// Pools -----------------------------------------------------------------------------

namespace {

// A tile from its pool, or a new one from the template when the pool is empty.
template <typename Tile, typename Template, typename Init>
Tile* TakeFromPool(std::vector<Tile*>& pool, const Template& make, platform::GameObject* parent, const Init& init) {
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
  return TakeFromPool(longNotePool, longNote, &gameObject(), [this](OnSNote* note) { InitNote(note); });
}

OnSimp* OnManager::allocateSimpleNote() {
  return TakeFromPool(simpleNotePool, simpleNote, &gameObject(), [this](OnSNote* note) { InitNote(note); });
}

void OnManager::InitNote(OnSNote* note) {
  if (!note) return;
  auto& object = note->gameObject();
  if (object.parent() != &gameObject()) object.SetParent(&gameObject());
  object.SetLocalScale({1, 1, 1});
  object.SetActive(false);
}

void OnManager::FitHitArea(OnSNote* note) {
  if (auto* area = note->GetComponent<platform::BoxCollider2D>()) {
    area->SetSize({OnSNote::kLaneWidth, note->height});
    area->SetOffset({0, note->height / 2});
  }
}

void OnManager::AppendNote(OnSNote* note) {
  if (spareNodes_.empty()) spareNodes_.push_back(nullptr);  // only when the field is fuller than ever
  notes.splice(notes.end(), spareNodes_, spareNodes_.begin());
  notes.back() = note;
}

void OnManager::RetireNote(NoteList::iterator it) {
  OnSNote* tile = *it;
  tile->gameObject().SetActive(false);
  if (auto* simple = dynamic_cast<OnSimp*>(tile)) simpleNotePool.push_back(simple);
  else if (auto* longTile = dynamic_cast<OnLong*>(tile)) longNotePool.push_back(longTile);
  if (noteToTouch == tile) noteToTouch = nullptr;
  spareNodes_.splice(spareNodes_.end(), notes, it);
}

}  // namespace tilefall
