#include "gameplay/play_field_layout.h"

#include <string>

#include "gameplay/on_manager.h"
#include "gameplay/on_simp.h"
#include "gameplay/scene_manager_navigator.h"
#include "gameplay/tile_templates.h"
#include "platform/camera.h"
#include "platform/ui/particle_emitter.h"
#include "platform/ui/tween_alpha.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_progress_bar.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/widget.h"

namespace tilefall {
using platform::GameObject;

namespace {

constexpr float kScorePopSeconds = 0.25f;

template <typename T>
T* Child(GameObject* parent, const std::string& name, bool active = true) {
  auto* object = parent->AddChild(name);
  object->SetActive(active);
  return object->AddComponent<T>();
}

GameObject* Plain(GameObject* parent, const std::string& name, bool active = true) {
  auto* object = parent->AddChild(name);
  object->SetActive(active);
  return object;
}

platform::UISprite* Picture(GameObject* parent, const std::string& name, const char* picture, platform::Vector2 size,
                            bool active = true) {
  auto* sprite = Child<platform::UISprite>(parent, name, active);
  sprite->SetSpriteName(picture);
  sprite->SetSize(size);
  return sprite;
}

platform::TweenAlpha* Fade(GameObject* object, float from, float to, float seconds) {
  auto* tween = object->AddComponent<platform::TweenAlpha>();
  tween->from = from;
  tween->to = to;
  tween->duration = seconds;
  return tween;
}

}  // namespace

OnManager* BuildPlayField(GameObject* root, RunAudio* audio, RunNavigator* navigator) {
  auto* m = root->AddComponent<OnManager>();
  m->audio = audio;
  m->navigator = navigator ? navigator : &SceneManagerNavigator::Shared();
  m->simpleNote = &CreateSimpleNoteObject;
  m->longNote = &CreateLongNoteObject;

  auto* ui = Plain(root, "UIRoot");
  m->uiRoot = ui->AddComponent<platform::UIRoot>();

  m->bgCamera = Child<platform::Camera>(root, "BgCamera");
  m->bgCamera->SetDepth(0);
  m->noteCamera = Child<platform::Camera>(root, "NoteCamera");
  m->noteCamera->SetDepth(1);
  m->noteCamera->SetClearFlags(platform::CameraClearFlags::Depth);
  m->camUI2D = Child<platform::Camera>(root, "CamUI2D");
  m->camUI2D->SetDepth(2);
  m->camUI2D->SetClearFlags(platform::CameraClearFlags::Depth);

  // The touch line rides with the note camera; the start tile sits in the
  // background camera's still world, on its own layer.
  m->touchLine = &Picture(&m->noteCamera->gameObject(), "TouchLine", "touch_line", {1080, 6})->gameObject();
  auto* background = Plain(root, "Background");
  m->sprMain = Picture(background, "sprMain", "bg_main", {1080, 1920});
  m->sprStar1 = Picture(background, "sprStar1", "bg_star1", {1080, 1920});
  m->sprStar1->SetEnabled(false);
  m->tweenStar1 = Fade(&m->sprStar1->gameObject(), 0, 1, 1);
  m->sprStar2 = Picture(background, "sprStar2", "bg_star2", {1080, 1920});
  m->sprStar2->SetEnabled(false);
  m->tweenStar2 = Fade(&m->sprStar2->gameObject(), 0, 1, 1);
  m->bubbleParticles = Child<platform::ParticleEmitter>(background, "BubbleParticles", false);
  m->snowParticles = Child<platform::ParticleEmitter>(background, "SnowParticles", false);

  OnSimp* start = CreateSimpleNoteObject(background);
  start->gameObject().SetName("StartNote");
  start->gameObject().SetLayer(OnManager::kStartTileLayer);
  start->gameObject().SetLocalPosition({OnSNote::kLaneWidth * 1 - 405, 0, 0});
  start->Setup(0, 0, 1);
  m->startNote = &start->gameObject();
  m->startBanner = &Child<platform::UILabel>(background, "StartBanner", false)->gameObject();

  m->scoreLabel = Child<platform::UILabel>(ui, "ScoreLabel");
  m->scoreAnimation = m->scoreLabel->gameObject().AddComponent<platform::UIAnimator>();
  m->scoreAnimation->AddClip(OnManager::kScoreClip, kScorePopSeconds);
  m->songNameLabel = Child<platform::UILabel>(ui, "SongName");
  m->vfxPerfect = Child<platform::ParticleEmitter>(ui, "vfxPerfect", false);
  m->vfxTextPerfect = Child<platform::ParticleEmitter>(ui, "vfxTextPerfect", false);
  m->vfxGreat = Child<platform::ParticleEmitter>(ui, "vfxGreat", false);
  m->vfxTextGreat = Child<platform::ParticleEmitter>(ui, "vfxTextGreat", false);
  m->vfxTextCool = Child<platform::ParticleEmitter>(ui, "vfxTextCool", false);
  m->vfxTextMiss = Child<platform::ParticleEmitter>(ui, "vfxTextMiss", false);
  for (size_t i = 0; i < m->star.size(); ++i) {
    auto* indicator = Picture(ui, "Star" + std::to_string(i + 1), "star_big", {300, 300}, false);
    m->star[i] = Fade(&indicator->gameObject(), 0, 1, 0.5f);
    m->listStarActive[i] = &Picture(ui, "StarActive" + std::to_string(i + 1), "star_on", {80, 80}, false)->gameObject();
  }
  m->progressBar = Child<platform::UIProgressBar>(ui, "ProgressBar");
  m->progressBarTween = Fade(&m->progressBar->gameObject(), 0, 1, 0.5f);
  m->loadingOverlay = Plain(ui, "Loading");
  m->loadingOverlay->AddComponent<platform::Widget>();
  m->loadingTween = Fade(m->loadingOverlay, 1, 0, 0.5f);

  // The red marker of a wrong tap: a tile-sized picture in the tiles' world.
  m->deadNote = &Picture(root, "DeadNote", "tile_dead", {OnSNote::kLaneWidth, OnSNote::kTileSize}, false)->gameObject();
  return m;
}

}  // namespace tilefall
