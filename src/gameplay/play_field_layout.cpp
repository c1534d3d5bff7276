#include "gameplay/play_field_layout.h"

#include <functional>
#include <string>

#include "gameplay/hit_feedback.h"
#include "gameplay/on_manager.h"
#include "gameplay/on_simp.h"
#include "gameplay/pause_controls.h"
#include "gameplay/scene_manager_navigator.h"
#include "gameplay/tile_templates.h"
#include "platform/camera.h"
#include "platform/ui/particle_emitter.h"
#include "platform/ui/tween_alpha.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_localize.h"
#include "platform/ui/ui_progress_bar.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/widget.h"

namespace tilefall {
using platform::GameObject;

namespace {

constexpr float kScorePopSeconds = 0.25f;
constexpr float kScorePopScale = 1.22f;  // the score jumps to this and settles back on each rise

template <typename T>
T* Child(GameObject* parent, const std::string& name, bool active = true) {
  // The active state is set before the component is added, so a hidden object receives its
  // component while inactive.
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

// Only configures the tween. Starting and rewinding are up to the run: ResetLoadingOverlay rewinds
// the overlay's fade and HiddenLoading plays it.
platform::TweenAlpha* Fade(GameObject* object, float from, float to, float seconds) {
  auto* tween = object->AddComponent<platform::TweenAlpha>();
  tween->from = from;
  tween->to = to;
  tween->duration = seconds;
  return tween;
}

// What each camera draws: the still background (with the start tile), the
// scrolling tiles, and the UI over both.
constexpr int kBackgroundLayer = 0;
constexpr int kUILayer = 5;
constexpr float kTop = 960;  // the design screen's top edge, in UI units from its centre
constexpr platform::Color kWhite{1, 1, 1, 1};
constexpr platform::Color kNavy{0.106f, 0.122f, 0.271f, 1};       // #1b1f45, the raised rows' tone
constexpr platform::Color kSecondary{0.725f, 0.741f, 0.902f, 1};  // #b9bde6
constexpr float kStripHeight = 420;  // the top strip under the title, score, stars and progress
constexpr float kStripOverTop = 60;  // of the strip's panel, above the screen

// Reaches only the children present at the call, so it must run after the subtree is built.
void SetLayerRecursively(GameObject* object, int layer) {
  object->SetLayer(layer);
  for (const auto& child : object->children()) SetLayerRecursively(child.get(), layer);
}

platform::ParticleEmitter* Sparks(GameObject* parent, const std::string& name, platform::Vector3 at, platform::Color color,
                                  const char* picture = "") {
  auto* object = parent->AddChild(name);
  object->SetActive(false);
  object->SetLocalPosition(at);
  auto* sparks = object->AddComponent<platform::ParticleEmitter>();
  // A rate of 48 with a lifetime of 0.35 would keep about 17 particles alive, so steady emission
  // just reaches this cap.
  sparks->SetMaxParticles(16);
  sparks->emissionRate = 48;
  sparks->lifetime = 0.35f;
  sparks->startSpeed = 700;
  sparks->spread = 140;
  // The first character tells whether a picture is named, so the pointer must not be null. Named
  // pictures are drawn at 60, plain particles at 48.
  sparks->startSize = picture[0] ? 60 : 48;
  sparks->startColor = color;
  sparks->spriteName = picture;
  sparks->depth = 20;
  return sparks;
}

platform::UILabel* Text(GameObject* parent, const std::string& name, platform::Vector3 at, int32_t size,
                        bool active = true) {
  auto* label = Child<platform::UILabel>(parent, name, active);
  label->gameObject().SetLocalPosition(at);
  label->SetFontSize(size);
  // The box is 1.4 times the font size tall, so size 140 gives 196 units. Callers that need
  // another box set it afterwards.
  label->SetSize({1000, static_cast<float>(size) * 1.4f});
  label->SetColor(kWhite);
  return label;
}

// A picture button with an icon on it; the click calls `onClick`.
platform::UIButton* Button(GameObject* parent, const std::string& name, platform::Vector3 at, const char* picture,
                           const char* icon, std::function<void()> onClick) {
  auto* sprite = Picture(parent, name, picture, {360, 150});
  sprite->gameObject().SetLocalPosition(at);
  // Above the overlay's backdrop at 100 and its message at 101; the icon goes one higher still.
  sprite->SetDepth(102);
  Picture(&sprite->gameObject(), "Icon", icon, {90, 90})->SetDepth(103);
  // The button sits on the picture's own object, so switching that object off hides picture, icon
  // and click area together.
  auto* button = sprite->gameObject().AddComponent<platform::UIButton>();
  button->onClick.push_back(std::move(onClick));
  return button;
}

// The rating words, each a localised label kept rasterised while hidden, and
// the component that pops them up, lights the lanes and shakes the field.
HitFeedback* BuildHitFeedback(GameObject* ui, GameObject* background, const PlayFieldView& v) {
  auto* object = Plain(ui, "HitFeedback");
  auto* feedback = object->AddComponent<HitFeedback>();
  struct Word {
    const char* name;
    const char* key;
    platform::Color fill;
  };
  const Word words[] = {{"WordPerfect", "rating_perfect", {1, 0.84f, 0.37f, 1}},
                        {"WordGreat", "rating_great", {0.5f, 0.85f, 1, 1}},
                        {"WordCool", "rating_cool", {0.65f, 0.94f, 0.55f, 1}}};
  for (size_t i = 0; i < feedback->words.size(); ++i) {
    auto* label = Text(object, words[i].name, {0, 0, 0}, 84);
    label->SetSize({400, 120});
    label->SetShrinkToFit(true);
    label->SetFontName("DejaVuSans-Bold.ttf");
    label->SetColor(words[i].fill);
    label->SetOutlineWidth(5);
    label->SetOutlineColor(kNavy);
    label->SetDepth(30);
    label->SetAlpha(0);
    label->SetKeepPrepared(true);
    label->gameObject().AddComponent<platform::UILocalize>()->SetKey(words[i].key);
    feedback->words[i] = label;
  }
  for (size_t i = 0; i < feedback->laneLights.size(); ++i) {
    auto* light = Picture(background, "LaneLight" + std::to_string(i + 1), "tiles/touch_line", {OnSNote::kLaneWidth, 1920});
    light->gameObject().SetLocalPosition({OnSNote::kLaneWidth * (static_cast<float>(i) + 0.5f) - 540, 0, 0});
    light->SetColor({0.35f, 0.6f, 1, 0});  // a blue wash over the lane (the picture is a faint white)
    light->SetDepth(-6);
    feedback->laneLights[i] = light;
  }
  feedback->noteCamera = v.noteCamera;
  return feedback;
}

// The loading overlay: a dim backdrop with the loading icon, the message and the
// download's progress, and the buttons of a run that cannot go on. All but the
// backdrop start hidden or empty; run start shows what its state needs.
void BuildLoadingOverlay(GameObject* ui, OnManager* m, PlayFieldView& v) {
  v.loadingOverlay = Plain(ui, "Loading");
  v.loadingOverlay->AddComponent<platform::Widget>();
  auto* dim = Picture(v.loadingOverlay, "Dim", "backgrounds/dim", {1080, 1920});
  dim->SetColor({0.03f, 0.03f, 0.08f, 1});
  // The highest depth set elsewhere in the UI tree is 20, for the sparks, so the overlay covers
  // the score, the stars and the effects.
  dim->SetDepth(100);
  auto* spinner = Picture(v.loadingOverlay, "Icon", "icons/icon_loading", {160, 160}, false);
  spinner->gameObject().SetLocalPosition({0, 120, 0});
  spinner->SetDepth(101);
  v.loadingIcon = &spinner->gameObject();
  v.messageLabel = Text(v.loadingOverlay, "Message", {0, -60, 0}, 44);
  v.messageLabel->SetSize({900, 180});
  // The message is localized text of varying length, so it wraps inside a box taller than the
  // default for its font size.
  v.messageLabel->SetWrap(true);
  v.messageLabel->SetDepth(101);
  v.progressLabel = Text(v.loadingOverlay, "Progress", {0, -190, 0}, 56);
  v.progressLabel->SetDepth(101);
  // HiddenLoading starts this fade, waits kHiddenLoadingFade and then hides the overlay. Keep that
  // wait at least as long as this duration, or the fade is cut short.
  v.loadingTween = Fade(v.loadingOverlay, 1, 0, 0.5f);
  // Retry and home share this hidden parent, so ShowbtnWhenError shows both with one switch while
  // the buttons themselves stay active.
  v.errorButtons = Plain(v.loadingOverlay, "ErrorButtons", false);
  // The click handlers hold a plain pointer to the OnManager, which sits on the root above these
  // buttons in the same tree.
  v.retryButton = Button(v.errorButtons, "RetryButton", {-220, -400, 0}, "buttons/btn_green", "icons/icon_replay",
                         [m] { m->RetryDownload(); });
  v.homeButton = Button(v.errorButtons, "HomeButton", {220, -400, 0}, "buttons/btn_blue", "icons/icon_home",
                        [m] { m->BackHome(); });
  // A separate button outside the group, for a run that CannotStart has ended: there a retry makes
  // no sense, so only the way home appears.
  v.homeOnlyButton = Button(v.loadingOverlay, "HomeOnlyButton", {0, -400, 0}, "buttons/btn_blue", "icons/icon_home",
                            [m] { m->BackHome(); });
  v.homeOnlyButton->gameObject().SetActive(false);
}

}  // namespace

OnManager* BuildPlayField(GameObject* root, platform::AudioPlayer* audio, RunNavigator* navigator) {
  auto* m = root->AddComponent<OnManager>();
  m->audio = audio;
  m->SetNavigator(navigator ? navigator : &SceneManagerNavigator::Shared());
  PlayFieldView v;
  v.simpleNote = &CreateSimpleNoteObject;
  v.longNote = &CreateLongNoteObject;

  auto* ui = Plain(root, "UIRoot");
  v.uiRoot = ui->AddComponent<platform::UIRoot>();

  v.bgCamera = Child<platform::Camera>(root, "BgCamera");
  v.bgCamera->SetDepth(0);
  v.bgCamera->SetCullingMask((1 << kBackgroundLayer) | OnManager::kStartTileLayerMask);
  v.noteCamera = Child<platform::Camera>(root, "NoteCamera");
  v.noteCamera->SetDepth(1);
  v.noteCamera->SetClearFlags(platform::CameraClearFlags::Depth);
  v.noteCamera->SetCullingMask(OnSNote::kTileLayerMask);
  v.camUI2D = Child<platform::Camera>(root, "CamUI2D");
  v.camUI2D->SetDepth(2);
  v.camUI2D->SetClearFlags(platform::CameraClearFlags::Depth);
  v.camUI2D->SetCullingMask(1 << kUILayer);

  // The touch line rides with the note camera; the start tile sits in the
  // background camera's still world, on its own layer.
  auto* touchLine = Picture(&v.noteCamera->gameObject(), "TouchLine", "tiles/touch_line", {1080, 6});
  touchLine->SetColor({0.3f, 0.4f, 0.75f, 1});
  touchLine->SetDepth(10);
  v.touchLine = &touchLine->gameObject();
  v.touchLine->SetLayer(OnSNote::kTileLayer);
  auto* background = Plain(root, "Background");
  v.sprMain = Picture(background, "sprMain", "backgrounds/bg_game", {1080, 1920});
  v.sprMain->SetDepth(-10);
  // After each star the ground warms up a shade.
  v.sprStar1 = Picture(background, "sprStar1", "backgrounds/bg_game", {1080, 1920});
  v.sprStar1->SetColor({1, 0.85f, 0.95f, 1});
  v.sprStar1->SetDepth(-9);
  v.sprStar1->SetEnabled(false);
  v.tweenStar1 = Fade(&v.sprStar1->gameObject(), 0, 1, 1);
  v.sprStar2 = Picture(background, "sprStar2", "backgrounds/bg_game", {1080, 1920});
  v.sprStar2->SetColor({1, 0.75f, 0.8f, 1});
  v.sprStar2->SetDepth(-8);
  v.sprStar2->SetEnabled(false);
  v.tweenStar2 = Fade(&v.sprStar2->gameObject(), 0, 1, 1);
  // Lane dividers between the four lanes.
  for (int i = 1; i < 4; ++i) {
    auto* divider = Picture(background, "Lane" + std::to_string(i), "tiles/lane_divider", {2, 1920});
    divider->gameObject().SetLocalPosition({OnSNote::kLaneWidth * i - 540, 0, 0});
    divider->SetColor({0.25f, 0.3f, 0.5f, 1});
    divider->SetDepth(-5);
  }
  v.bubbleParticles = Child<platform::ParticleEmitter>(background, "BubbleParticles", false);
  v.bubbleParticles->gameObject().SetLocalPosition({0, -kTop, 0});
  v.bubbleParticles->emissionRate = 4;
  v.bubbleParticles->lifetime = 9;
  v.bubbleParticles->startSpeed = 220;
  v.bubbleParticles->spread = 50;
  v.bubbleParticles->startSize = 40;
  v.bubbleParticles->startColor = {0.6f, 0.85f, 1, 0.35f};
  v.bubbleParticles->depth = -4;
  v.snowParticles = Child<platform::ParticleEmitter>(background, "SnowParticles", false);
  v.snowParticles->gameObject().SetLocalPosition({0, 0, 0});
  v.snowParticles->emissionRate = 3;
  v.snowParticles->lifetime = 7;
  v.snowParticles->startSpeed = 120;
  v.snowParticles->startSize = 22;
  v.snowParticles->startColor = {1, 1, 1, 0.5f};
  v.snowParticles->depth = -4;

  OnSimp* start = CreateSimpleNoteObject(background);
  start->gameObject().SetName("StartNote");
  start->gameObject().SetLocalPosition({OnSNote::kLaneWidth * 1 - 405, 0, 0});
  start->Setup(0, 0, 1);
  if (start->noteBg2) start->noteBg2->SetSpriteName("tiles/tile_start");
  SetLayerRecursively(&start->gameObject(), OnManager::kStartTileLayer);
  v.startNote = &start->gameObject();
  auto* banner = Text(background, "StartBanner", {OnSNote::kLaneWidth * 1 - 405, -100, 0}, 48, false);  // above the tile's play sign
  banner->SetText("START");
  banner->SetOutlineWidth(2);
  banner->SetOutlineColor({0.1f, 0.3f, 0.7f, 1});
  banner->SetDepth(5);
  v.startBanner = &banner->gameObject();

  // The title, score, stars reached and progress sit on a dark strip, readable
  // whatever tile passes behind them.
  // A rounded panel whose upper corners lie above the screen's top edge.
  auto* strip = Picture(ui, "TopStrip", "buttons/panel", {1080, kStripHeight + kStripOverTop});
  strip->SetDrawType(platform::UISprite::DrawType::Sliced);
  strip->gameObject().SetLocalPosition({0, kTop - (kStripHeight - kStripOverTop) / 2, 0});
  strip->SetColor({kNavy.r, kNavy.g, kNavy.b, 0.86f});
  strip->SetDepth(-2);
  v.scoreLabel = Text(ui, "ScoreLabel", {0, kTop - 220, 0}, 140);
  v.scoreLabel->SetFontName("DejaVuSans-Bold.ttf");  // digits in every language
  v.scoreLabel->SetColor(kWhite);
  v.scoreLabel->SetOutlineWidth(5);
  v.scoreLabel->SetOutlineColor(kNavy);
  v.scoreAnimation = v.scoreLabel->gameObject().AddComponent<platform::UIAnimator>();
  GameObject* scoreObject = &v.scoreLabel->gameObject();
  v.scoreAnimation->AddClip(OnManager::kScoreClip, kScorePopSeconds, [scoreObject](float t) {
    const float s = 1 + (kScorePopScale - 1) * (1 - t) * (1 - t);
    scoreObject->SetLocalScale({s, s, 1});
  });
  v.songNameLabel = Text(ui, "SongName", {0, kTop - 70, 0}, 40);
  v.songNameLabel->SetColor(kWhite);
  v.authorLabel = Text(ui, "Author", {0, kTop - 115, 0}, 30);
  v.authorLabel->SetColor(kSecondary);
  // A long title or author shrinks a little, then is cut with "…" at the field's width.
  for (platform::UILabel* line : {v.songNameLabel, v.authorLabel}) line->SetFit(platform::UILabel::Fit::ShrinkThenCut);
  // The song's best result along the bottom edge: score on the left, stars on the right.
  v.bestScoreLabel = Text(ui, "BestScore", {-270, -kTop + 50, 0}, 34);
  v.bestScoreLabel->SetSize({480, 48});
  v.bestScoreLabel->SetAlignment(platform::UILabel::Alignment::Left);
  v.bestScoreLabel->SetColor({0.2f, 0.25f, 0.4f, 0.9f});
  for (size_t i = 0; i < v.bestStars.size(); ++i) {
    // An empty star with the full one as its first child, shown for a best star.
    auto* slot = Picture(ui, "BestStar" + std::to_string(i + 1), "stars/star_empty", {56, 56});
    slot->gameObject().SetLocalPosition({380 + 64 * (static_cast<float>(i) - 1), -kTop + 50, 0});
    Picture(&slot->gameObject(), "Full", "stars/star_full", {56, 56}, false);
    v.bestStars[i] = &slot->gameObject();
  }
  // Hit effects rise from the touch line.
  const platform::Vector3 hit{0, -kTop + OnSNote::kTileSize, 0};
  v.vfxPerfect = Sparks(ui, "vfxPerfect", hit, {1, 0.85f, 0.3f, 1});
  v.vfxTextPerfect = Sparks(ui, "vfxTextPerfect", hit, {1, 0.9f, 0.5f, 1}, "stars/star_full");
  v.vfxGreat = Sparks(ui, "vfxGreat", hit, {0.45f, 0.8f, 1, 1});
  v.vfxTextGreat = Sparks(ui, "vfxTextGreat", hit, {0.6f, 0.9f, 1, 1}, "stars/star_full");
  v.vfxTextCool = Sparks(ui, "vfxTextCool", hit, {0.7f, 1, 0.7f, 1});
  v.vfxTextMiss = Sparks(ui, "vfxTextMiss", hit, {1, 0.3f, 0.3f, 1});
  for (size_t i = 0; i < v.star.size(); ++i) {
    auto* indicator = Picture(ui, "Star" + std::to_string(i + 1), "stars/star_full", {300, 300}, false);
    indicator->gameObject().SetLocalPosition({0, 250, 0});
    v.star[i] = Fade(&indicator->gameObject(), 0, 1, 0.5f);
    auto* active = Picture(ui, "StarActive" + std::to_string(i + 1), "stars/star_full", {80, 80}, false);
    active->gameObject().SetLocalPosition({(static_cast<float>(i) - 1) * 90, kTop - 340, 0});
    v.listStarActive[i] = &active->gameObject();
  }
  v.progressBar = Child<platform::UIProgressBar>(ui, "ProgressBar");
  v.progressBar->gameObject().SetLocalPosition({0, kTop - 12, 0});
  v.progressBar->SetSize({1080, 24});
  auto* fill = Picture(&v.progressBar->gameObject(), "Fill", "buttons/progress_fill", {1080, 24});
  fill->SetDrawType(platform::UISprite::DrawType::Sliced);
  fill->SetFillAmount(0);
  v.progressBar->foregroundWidget = fill;
  v.progressBarTween = Fade(&v.progressBar->gameObject(), 0, 1, 0.5f);
  v.hitFeedback = BuildHitFeedback(ui, background, v);
  BuildLoadingOverlay(ui, m, v);
  m->SetPauseControls(BuildPauseControls(root, ui, m));
  SetLayerRecursively(ui, kUILayer);

  // The red marker of a wrong tap: a tile-sized picture in the tiles' world.
  v.deadNote =
      &Picture(root, "DeadNote", "tiles/tile_wrong", {OnSNote::kLaneWidth, OnSNote::kTileSize}, false)->gameObject();
  v.deadNote->SetLayer(OnSNote::kTileLayer);
  m->SetField(v);
  return m;
}

}  // namespace tilefall
