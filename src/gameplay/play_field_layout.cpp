#include "gameplay/play_field_layout.h"

#include <string>

#include "gameplay/on_manager.h"
#include "gameplay/on_simp.h"
#include "gameplay/play_camera.h"
#include "gameplay/play_hit_area.h"
#include "gameplay/play_widgets.h"
#include "gameplay/tile_templates.h"

namespace tilefall {
using platform::GameObject;

namespace {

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

}  // namespace

OnManager* BuildPlayField(GameObject* root, RunAudio* audio, RunNavigator* navigator) {
  auto* m = root->AddComponent<OnManager>();
  m->audio = audio;
  m->navigator = navigator;
  m->simpleNote = &CreateSimpleNoteObject;
  m->longNote = &CreateLongNoteObject;

  m->noteCamera = Child<PlayCamera>(root, "NoteCamera");
  m->noteCamera->SetDepth(1);
  m->bgCamera = Child<PlayCamera>(root, "BgCamera");
  m->bgCamera->SetDepth(0);
  m->camUI2D = Child<PlayCamera>(root, "CamUI2D");
  m->camUI2D->SetDepth(2);

  // The touch line rides with the note camera; the start tile sits in the
  // background camera's still world, on its own layer.
  m->touchLine = Plain(&m->noteCamera->gameObject(), "TouchLine");
  auto* background = Plain(root, "Background");
  OnSimp* start = CreateSimpleNoteObject(background);
  start->gameObject().SetName("StartNote");
  start->gameObject().SetLayer(OnManager::kStartTileLayer);
  start->gameObject().SetLocalPosition({OnSNote::kLaneWidth * 1 - 405, 0, 0});
  start->Setup(0, 0, 1);
  m->startNote = &start->gameObject();
  m->startBanner = Plain(background, "StartBanner", false);

  m->sprMain = Plain(background, "sprMain");
  m->sprStar1 = Plain(background, "sprStar1", false);
  m->tweenStar1 = m->sprStar1->AddComponent<PlayAlphaTween>();
  m->sprStar2 = Plain(background, "sprStar2", false);
  m->tweenStar2 = m->sprStar2->AddComponent<PlayAlphaTween>();
  m->bubbleParticles = Child<PlayEffect>(background, "BubbleParticles", false);
  m->snowParticles = Child<PlayEffect>(background, "SnowParticles", false);

  auto* ui = Plain(root, "UI");
  m->scoreLabel = Child<PlayLabel>(ui, "ScoreLabel");
  m->songNameLabel = Child<PlayLabel>(ui, "SongName");
  m->vfxPerfect = Child<PlayEffect>(ui, "vfxPerfect", false);
  m->vfxTextPerfect = Child<PlayEffect>(ui, "vfxTextPerfect", false);
  m->vfxGreat = Child<PlayEffect>(ui, "vfxGreat", false);
  m->vfxTextGreat = Child<PlayEffect>(ui, "vfxTextGreat", false);
  m->vfxTextCool = Child<PlayEffect>(ui, "vfxTextCool", false);
  m->vfxTextMiss = Child<PlayEffect>(ui, "vfxTextMiss", false);
  for (size_t i = 0; i < m->star.size(); ++i) {
    m->star[i] = Child<PlayAlphaTween>(ui, "Star" + std::to_string(i + 1), false);
    m->listStarActive[i] = Plain(ui, "StarActive" + std::to_string(i + 1), false);
  }
  m->progressBar = Child<PlayProgressBar>(ui, "ProgressBar");
  m->progressBarTween = m->progressBar->gameObject().AddComponent<PlayAlphaTween>();
  m->progressBarTween->SetEnabled(false);
  m->loadingOverlay = Plain(ui, "Loading");
  m->loadingTween = m->loadingOverlay->AddComponent<PlayAlphaTween>();
  m->loadingTween->SetEnabled(false);

  // The red marker of a wrong tap: a tile-sized picture in the note camera's world.
  m->deadNote = Plain(root, "DeadNote", false);
  m->deadNote->AddComponent<TileSprite>(platform::Vector2{OnSNote::kLaneWidth, OnSNote::kTileSize},
                                        platform::Color{0.9f, 0.1f, 0.1f, 1});
  return m;
}

}  // namespace tilefall
