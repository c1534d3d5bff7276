#pragma once
// The gameplay scene's objects as the play loop sees them: cameras, tile
// templates, markers, labels, effects and overlays. BuildPlayField fills one and
// hands it to the controller, which holds it for the scene's life; the player
// bot, tools and tests read it through `OnManager::field()`. A null part is one
// the layout left out: the loop skips it. The loop only shows, hides, plays and
// positions these objects; their looks belong to the layout.
#include <array>

namespace tilefall {

class HitFeedback;
class OnSimp;
class OnLong;
namespace platform {
class Camera;
class GameObject;
class ParticleEmitter;
class TweenAlpha;
class UIAnimator;
class UIButton;
class UILabel;
class UIProgressBar;
class UIRoot;
class UISprite;
}  // namespace platform

struct PlayFieldView {
  // --- Cameras ---
  platform::Camera* noteCamera = nullptr;  // over the tiles' world; its y is the view's position
  platform::Camera* bgCamera = nullptr;    // over the still background world that holds the start tile
  platform::Camera* camUI2D = nullptr;     // over the UI; raised to depth 14 under the continue offer
  platform::UIRoot* uiRoot = nullptr;      // its active height is the view's height

  // --- Tiles and markers ---
  OnSimp* (*simpleNote)(platform::GameObject* parent) = nullptr;  // makes one new short tile
  OnLong* (*longNote)(platform::GameObject* parent) = nullptr;    // makes one new long tile
  platform::GameObject* touchLine = nullptr;    // rides with the note camera at the touch line
  platform::GameObject* startNote = nullptr;    // the tile tapped to start, in the background world
  platform::GameObject* startBanner = nullptr;  // shown until the start tap
  platform::GameObject* deadNote = nullptr;     // the red marker of a wrong tap, in the tiles' world

  // --- Score and rating ---
  platform::UILabel* scoreLabel = nullptr;
  platform::UIAnimator* scoreAnimation = nullptr;  // clip OnManager::kScoreClip pops the label
  platform::ParticleEmitter* vfxPerfect = nullptr;      // burst of a perfect hit
  platform::ParticleEmitter* vfxTextPerfect = nullptr;  // text of a perfect hit
  platform::ParticleEmitter* vfxGreat = nullptr;        // burst of a great hit
  platform::ParticleEmitter* vfxTextGreat = nullptr;    // text of a great hit
  platform::ParticleEmitter* vfxTextCool = nullptr;     // text of a cool hit (no burst)
  platform::ParticleEmitter* vfxTextMiss = nullptr;     // text of a wrong tap
  HitFeedback* hitFeedback = nullptr;  // rating words at the hit, lit lanes, the shake at a death

  // --- Stars and backgrounds ---
  platform::ParticleEmitter* bubbleParticles = nullptr;  // from the first star
  platform::ParticleEmitter* snowParticles = nullptr;    // from the second star
  platform::UISprite* sprMain = nullptr;                 // background until the first star
  platform::UISprite* sprStar1 = nullptr;                // background from the first star
  platform::UISprite* sprStar2 = nullptr;                // background from the second star
  platform::TweenAlpha* tweenStar1 = nullptr;            // fades sprStar1 in
  platform::TweenAlpha* tweenStar2 = nullptr;            // fades sprStar2 in
  std::array<platform::TweenAlpha*, 3> star{};           // star indicators, each with its alpha tween
  std::array<platform::GameObject*, 3> listStarActive{};  // markers of the stars reached

  // --- The song ---
  platform::UILabel* songNameLabel = nullptr;
  platform::UILabel* authorLabel = nullptr;
  platform::UILabel* bestScoreLabel = nullptr;               // "<high_score>: <best score>"
  std::array<platform::GameObject*, 3> bestStars{};           // the i-th shows its first child for a best star

  // --- Loading ---
  platform::GameObject* loadingOverlay = nullptr;
  platform::GameObject* loadingIcon = nullptr;
  platform::UILabel* messageLabel = nullptr;     // what goes on, or what went wrong
  platform::UILabel* progressLabel = nullptr;    // the download's progress, "N%"
  platform::GameObject* errorButtons = nullptr;  // retry and home, after a failed download
  platform::UIButton* retryButton = nullptr;     // RetryDownload
  platform::UIButton* homeButton = nullptr;      // BackHome
  platform::UIButton* homeOnlyButton = nullptr;  // BackHome, when the run cannot start
  platform::TweenAlpha* loadingTween = nullptr;      // fades the overlay out
  platform::TweenAlpha* progressBarTween = nullptr;  // fades the progress bar in
  platform::UIProgressBar* progressBar = nullptr;    // tiles hit of the chart's notes
};

}  // namespace tilefall
