#include "gameplay/tile_templates.h"

#include "gameplay/on_long.h"
#include "gameplay/on_simp.h"
#include "gameplay/play_hit_area.h"

namespace tilefall {
namespace {

constexpr platform::Color kTileColor{0.08f, 0.08f, 0.1f, 1};
constexpr platform::Color kTailColor{0.3f, 0.7f, 1, 1};

TileSprite* AddSprite(platform::GameObject* parent, const char* name, platform::Vector2 size, platform::Color color,
                      float y) {
  auto* object = parent->AddChild(name);
  object->SetLocalPosition({0, y, 0});
  return object->AddComponent<TileSprite>(size, color);
}

}  // namespace

OnSimp* CreateSimpleNoteObject(platform::GameObject* parent) {
  auto* object = parent->AddChild("SimpleNote");
  object->SetActive(false);
  object->SetLayer(OnSNote::kTileLayer);
  auto* note = object->AddComponent<OnSimp>();
  object->AddComponent<PlayHitArea>(platform::Vector2{OnSNote::kLaneWidth, OnSimp::HEIGHT},
                                    platform::Vector2{0, OnSimp::HEIGHT / 2});
  note->noteBg = AddSprite(object, "noteBg", {OnSNote::kLaneWidth, OnSimp::HEIGHT}, kTileColor, OnSimp::HEIGHT / 2);
  note->noteBg2 = AddSprite(object, "noteBg2", {OnSNote::kLaneWidth, OnSimp::HEIGHT}, {1, 1, 1, 1}, OnSimp::HEIGHT / 2);
  return note;
}

OnLong* CreateLongNoteObject(platform::GameObject* parent) {
  auto* object = parent->AddChild("LongNote");
  object->SetActive(false);
  object->SetLayer(OnSNote::kTileLayer);
  auto* note = object->AddComponent<OnLong>();
  object->AddComponent<PlayHitArea>(platform::Vector2{OnSNote::kLaneWidth, OnSNote::kTileSize},
                                    platform::Vector2{0, OnSNote::kTileSize / 2});
  note->noteBg = AddSprite(object, "noteBg", {OnSNote::kLaneWidth, OnSNote::kTileSize}, kTileColor, 0);
  note->line = AddSprite(object, "line", {OnLong::kLineWidth, OnSNote::kTileSize}, {1, 1, 1, 0.5f}, 0);
  note->noteTail = AddSprite(object, "noteTail", {OnSNote::kLaneWidth, OnSNote::kTileSize}, kTailColor, 0);
  note->noteHead = &AddSprite(object, "noteHead", {60, 60}, {1, 1, 1, 1}, 0)->gameObject();
  note->blinkAnimation = object->AddChild("blinkAnimation");
  return note;
}

}  // namespace tilefall
