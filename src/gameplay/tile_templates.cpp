#include "gameplay/tile_templates.h"

#include "gameplay/on_long.h"
#include "gameplay/on_simp.h"
#include "platform/box_collider_2d.h"
#include "platform/ui/ui_sprite.h"

namespace tilefall {
namespace {

// The tile pictures carry their own colours.
constexpr platform::Color kTileColor{1, 1, 1, 1};
constexpr platform::Color kTailColor{1, 1, 1, 1};

platform::UISprite* AddSprite(platform::GameObject* parent, const char* name, const char* picture,
                              platform::Vector2 size, platform::Color color, float y) {
  auto* object = parent->AddChild(name);
  object->SetLayer(parent->layer());  // drawn by the camera that draws the tile
  object->SetLocalPosition({0, y, 0});
  auto* sprite = object->AddComponent<platform::UISprite>();
  sprite->SetSpriteName(picture);
  sprite->SetSize(size);
  sprite->SetColor(color);
  return sprite;
}

// The hit area covers the tile as drawn: a lane wide, from its bottom up.
void AddHitArea(platform::GameObject* object, float height) {
  object->SetLayer(OnSNote::kTileLayer);
  object->AddComponent<platform::BoxCollider2D>(platform::Vector2{OnSNote::kLaneWidth, height},
                                                platform::Vector2{0, height / 2});
}

}  // namespace

OnSimp* CreateSimpleNoteObject(platform::GameObject* parent) {
  auto* object = parent->AddChild("SimpleNote");
  object->SetActive(false);
  auto* note = object->AddComponent<OnSimp>();
  AddHitArea(object, OnSimp::HEIGHT);
  const platform::Vector2 size{OnSNote::kLaneWidth, OnSimp::HEIGHT};
  // The dark body is drawn over a white one: a press turns the body's tint to a
  // faint black, and the tile shows light grey from then on.
  note->noteBg = AddSprite(object, "noteBg", "tiles/tile_short_overlay", size, kTileColor, OnSimp::HEIGHT / 2);
  note->noteBg2 = AddSprite(object, "noteBg2", "tiles/tile_short", size, {1, 1, 1, 1}, OnSimp::HEIGHT / 2);
  return note;
}

OnLong* CreateLongNoteObject(platform::GameObject* parent) {
  auto* object = parent->AddChild("LongNote");
  object->SetActive(false);
  auto* note = object->AddComponent<OnLong>();
  AddHitArea(object, OnSNote::kTileSize);
  const platform::Vector2 size{OnSNote::kLaneWidth, OnSNote::kTileSize};
  note->noteBg = AddSprite(object, "noteBg", "tiles/tile_long", size, kTileColor, 0);
  note->line = AddSprite(object, "line", "tiles/long_line", {OnLong::kLineWidth, OnSNote::kTileSize}, {1, 1, 1, 0.5f}, 0);
  note->noteTail = AddSprite(object, "noteTail", "tiles/long_tail", size, kTailColor, 0);
  note->noteHead = &AddSprite(object, "noteHead", "tiles/long_head", {120, 120}, {1, 1, 1, 1}, 0)->gameObject();
  // The glow under the finger while the tile is held.
  note->blinkAnimation = &AddSprite(object, "blinkAnimation", "tiles/long_held_effect", {240, 240}, {1, 1, 1, 0.8f}, 0)
                              ->gameObject();
  return note;
}

}  // namespace tilefall
