#include "gameplay/pause_controls.h"

#include <string>

#include "gameplay/on_manager.h"
#include "gameplay/on_s_note.h"
#include "platform/game_object.h"
#include "platform/render/text_preparation.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_sprite.h"

namespace tilefall {
using platform::GameObject;

namespace {

constexpr float kTop = 960;        // the design screen's top edge, from its centre
constexpr float kLeft = -540;      // its left edge
constexpr float kButtonSize = 144;
constexpr float kMargin = 24;
constexpr float kUnderProgressBar = 48;
// Over the run's labels and effects, under the loading overlay (100).
constexpr int kDepth = 60;
// The art direction's panel colour, and white text outlined in it.
constexpr platform::Color kPanel{0x26 / 255.0f, 0x2b / 255.0f, 0x57 / 255.0f, 0.85f};
constexpr platform::Color kWhite{1, 1, 1, 1};
constexpr platform::Color kOutline{0x26 / 255.0f, 0x2b / 255.0f, 0x57 / 255.0f, 1};

platform::UISprite* Picture(GameObject* parent, const std::string& name, const char* picture, platform::Vector2 size) {
  auto* sprite = parent->AddChild(name)->AddComponent<platform::UISprite>();
  sprite->SetSpriteName(picture);
  sprite->SetSize(size);
  return sprite;
}

platform::UILabel* Text(GameObject* parent, const std::string& name, platform::Vector3 at, int32_t size,
                        float outline) {
  auto* object = parent->AddChild(name);
  object->SetLocalPosition(at);
  object->SetActive(false);
  auto* label = object->AddComponent<platform::UILabel>();
  label->SetFontSize(size);
  label->SetFontName("DejaVuSans-Bold.ttf");
  label->SetSize({1000, static_cast<float>(size) * 1.4f});
  label->SetShrinkToFit(true);
  label->SetColor(kWhite);
  label->SetOutlineWidth(outline);
  label->SetOutlineColor(kOutline);
  label->SetDepth(kDepth);
  return label;
}

}  // namespace

PauseControls BuildPauseControls(GameObject* tiles, GameObject* ui, OnManager* run) {
  PauseControls controls;

  auto* button = Picture(ui, "PauseButton", "buttons/btn_round", {kButtonSize, kButtonSize});
  button->gameObject().SetLocalPosition(
      {kLeft + kMargin + kButtonSize / 2, kTop - kUnderProgressBar - kButtonSize / 2, 0});
  button->SetColor(kPanel);
  button->SetDepth(kDepth);
  Picture(&button->gameObject(), "Icon", "icons/icon_pause", {72, 72})->SetDepth(kDepth + 1);
  controls.pauseButton = button->gameObject().AddComponent<platform::UIButton>();
  controls.pauseButton->onClick.push_back([run] { run->PauseRun(); });

  controls.countLabel = Text(ui, "PauseCount", {0, 160, 0}, 240, 6);
  controls.countLabel->SetSize({400, 320});
  controls.countLabel->SetText("3");

  // Below the touch line, where the field is empty while a revived run waits.
  const float touchLine = -kTop + OnSNote::kTileSize;
  controls.reviveHint = Text(ui, "TapToContinue", {0, touchLine - 120, 0}, 56, 3);
  controls.reviveHint->SetSize({912, 80});
  controls.reviveHint->SetText(platform::Localization::Get(kTapToContinueKey));
  // On a panel of its own, readable over the light field and passing tiles.
  auto* backing = Picture(&controls.reviveHint->gameObject(), "Backing", "buttons/panel", {960, 128});
  backing->SetDrawType(platform::UISprite::DrawType::Sliced);
  backing->SetColor(kPanel);
  backing->SetDepth(kDepth - 1);

  // Sized and placed over the waiting tile when it shows.
  controls.reviveGlow = Picture(tiles, "ReviveGlow", "tiles/tile_short_overlay", {OnSNote::kLaneWidth, OnSNote::kTileSize});
  controls.reviveGlow->SetDepth(6);
  controls.reviveGlow->gameObject().SetLayer(OnSNote::kTileLayer);
  controls.reviveGlow->gameObject().SetActive(false);

  // Rasterised now, so that neither text costs a frame when it first shows (the
  // count's other numbers come from the digit atlas its first number makes).
  platform::TextPreparation::PrepareAhead(controls.countLabel->gameObject());
  platform::TextPreparation::PrepareAhead(controls.reviveHint->gameObject());
  return controls;
}

}  // namespace tilefall
