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
  PlayFieldView v;
  v.simpleNote = &CreateSimpleNoteObject;
  v.longNote = &CreateLongNoteObject;

  auto* ui = Plain(root, "UIRoot");
  v.uiRoot = ui->AddComponent<platform::UIRoot>();

  v.bgCamera = Child<platform::Camera>(root, "BgCamera");
  v.bgCamera->SetDepth(0);
  v.noteCamera = Child<platform::Camera>(root, "NoteCamera");
  v.noteCamera->SetDepth(1);
  v.noteCamera->SetClearFlags(platform::CameraClearFlags::Depth);
  v.camUI2D = Child<platform::Camera>(root, "CamUI2D");
  v.camUI2D->SetDepth(2);
  v.camUI2D->SetClearFlags(platform::CameraClearFlags::Depth);

  // The touch line rides with the note camera; the start tile sits in the
  // background camera's still world, on its own layer.
  v.touchLine = &Picture(&v.noteCamera->gameObject(), "TouchLine", "touch_line", {1080, 6})->gameObject();
  auto* background = Plain(root, "Background");
  v.sprMain = Picture(background, "sprMain", "bg_main", {1080, 1920});
  v.sprStar1 = Picture(background, "sprStar1", "bg_star1", {1080, 1920});
  v.sprStar1->SetEnabled(false);
  v.tweenStar1 = Fade(&v.sprStar1->gameObject(), 0, 1, 1);
  v.sprStar2 = Picture(background, "sprStar2", "bg_star2", {1080, 1920});
  v.sprStar2->SetEnabled(false);
  v.tweenStar2 = Fade(&v.sprStar2->gameObject(), 0, 1, 1);
  v.bubbleParticles = Child<platform::ParticleEmitter>(background, "BubbleParticles", false);
  v.snowParticles = Child<platform::ParticleEmitter>(background, "SnowParticles", false);

  OnSimp* start = CreateSimpleNoteObject(background);
  start->gameObject().SetName("StartNote");
  start->gameObject().SetLayer(OnManager::kStartTileLayer);
  start->gameObject().SetLocalPosition({OnSNote::kLaneWidth * 1 - 405, 0, 0});
  start->Setup(0, 0, 1);
  v.startNote = &start->gameObject();
  v.startBanner = &Child<platform::UILabel>(background, "StartBanner", false)->gameObject();

  v.scoreLabel = Child<platform::UILabel>(ui, "ScoreLabel");
  v.scoreAnimation = v.scoreLabel->gameObject().AddComponent<platform::UIAnimator>();
  v.scoreAnimation->AddClip(OnManager::kScoreClip, kScorePopSeconds);
  v.songNameLabel = Child<platform::UILabel>(ui, "SongName");
  v.vfxPerfect = Child<platform::ParticleEmitter>(ui, "vfxPerfect", false);
  v.vfxTextPerfect = Child<platform::ParticleEmitter>(ui, "vfxTextPerfect", false);
  v.vfxGreat = Child<platform::ParticleEmitter>(ui, "vfxGreat", false);
  v.vfxTextGreat = Child<platform::ParticleEmitter>(ui, "vfxTextGreat", false);
  v.vfxTextCool = Child<platform::ParticleEmitter>(ui, "vfxTextCool", false);
  v.vfxTextMiss = Child<platform::ParticleEmitter>(ui, "vfxTextMiss", false);
  for (size_t i = 0; i < v.star.size(); ++i) {
    auto* indicator = Picture(ui, "Star" + std::to_string(i + 1), "star_big", {300, 300}, false);
    v.star[i] = Fade(&indicator->gameObject(), 0, 1, 0.5f);
    v.listStarActive[i] = &Picture(ui, "StarActive" + std::to_string(i + 1), "star_on", {80, 80}, false)->gameObject();
  }
  v.progressBar = Child<platform::UIProgressBar>(ui, "ProgressBar");
  v.progressBarTween = Fade(&v.progressBar->gameObject(), 0, 1, 0.5f);
  v.loadingOverlay = Plain(ui, "Loading");
  v.loadingOverlay->AddComponent<platform::Widget>();
  v.loadingTween = Fade(v.loadingOverlay, 1, 0, 0.5f);

  // The red marker of a wrong tap: a tile-sized picture in the tiles' world.
  v.deadNote = &Picture(root, "DeadNote", "tile_dead", {OnSNote::kLaneWidth, OnSNote::kTileSize}, false)->gameObject();
  m->SetField(v);
  return m;
}

}  // namespace tilefall
