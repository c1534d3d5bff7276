/*
 * Runs a composed game without a window and takes pictures of it at several sizes. The constructor
 * resets the world, points it at a temporary folder, stores the language, makes the outputs,
 * composes the game and opens its first scene, in that order. Callers then step the clock until
 * the screen they want stands, and Draw captures it from each output without stepping in between,
 * so the sizes show one moment. The destructor resets the world before it lets go of the outputs,
 * the game and the folder.
 */
#include "gallery/gallery_session.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "composition_root.h"
#include "core/config/game_consts.h"
#include "core/navigation/scenes.h"
#include "gallery/widget_survey.h"
#include "platform/application.h"
#include "platform/engine.h"
#include "platform/player_prefs.h"
#include "platform/random.h"
#include "platform/render/design_viewport.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/screen_stack/screen_stack_manager.h"
#include "platform/web/internet_reachability.h"

namespace tilefall::gallery {
namespace {

constexpr int32_t kRandomSeed = 20240601;

// mkdtemp creates the folder and overwrites the X's of `pattern` in place, so the same string then
// holds the real path.
std::string MakeDataDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tilefall-gallery-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary data folder");
  return pattern;
}

}  // namespace

GallerySession::GallerySession(const std::string& language, const std::vector<WindowSize>& sizes,
                               const std::function<void()>& beforeStart)
    : language_(language), dataDir_(MakeDataDir()), sizes_(sizes), survey_(std::make_unique<WidgetSurvey>()) {
  platform::Engine::ResetWorld();
  platform::Application::SetPersistentDataPath(dataDir_);
  platform::Application::SetHeadless(true);
  // The packed content only: a shot never depends on the network.
  platform::SetInternetReachability(platform::NetworkReachability::NotReachable);
  // Saved after the data path is set and before the game is composed, so that the start-up finds
  // this language.
  platform::PlayerPrefs::SetString(GameConsts::CACHE_LANGUAGE, language);
  platform::PlayerPrefs::Save();
  // The smallest output is made last: it is the one that draws between shots (and
  // holds popups until their texts are ready); the others draw only for shots.
  std::vector<WindowSize> order = sizes;
  // By area, largest first: 540x960 is 518400 pixels and goes after 1080x1920 with 2073600. Sizes
  // of equal area may land either way round, which does not matter to Draw.
  std::sort(order.begin(), order.end(),
            [](const WindowSize& a, const WindowSize& b) { return a.width * a.height > b.width * b.height; });
  for (const WindowSize& size : order) {
    auto output = platform::OffscreenRenderer::Create(size.width, size.height);
    if (!output) throw std::runtime_error("cannot draw off screen at " + size.Name());
    outputs_.push_back(std::move(output));
  }
  // Needs at least one size, as back() on an empty vector is undefined. The hook and the game's
  // host keep this raw pointer, so `outputs_` must outlive their use.
  platform::OffscreenRenderer* drawing = outputs_.back().get();
  platform::Engine::Instance().AddHook(platform::FrameStage::Render, [this, drawing] {
    if (drawingEveryFrame_ && drawing->scene().holdsTexts()) drawing->RenderFrame();
  });
  game_ = app::ComposeGame(app::GameHost{[drawing] { return drawing->CapturePng(); }});
  // The same lanes and effects in every run of the gallery.
  platform::Random::InitState(kRandomSeed);
  if (beforeStart) beforeStart();
  app::StartFirstScene();
}

GallerySession::~GallerySession() {
  platform::Engine::ResetWorld();
  outputs_.clear();
  game_.reset();
  // With an error_code, a folder that cannot be removed does not throw out of the destructor.
  std::error_code error;
  std::filesystem::remove_all(dataDir_, error);
}

platform::ScreenStackManager& GallerySession::stack() { return platform::ScreenStackManager::Instance(); }

void GallerySession::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) platform::Engine::Instance().Step(1.0 / 60.0);
}

void GallerySession::StepSeconds(double seconds) {
  platform::Engine& engine = platform::Engine::Instance();
  // The small margin keeps rounding in the summed clock from adding a frame: 0.5 s is meant to be
  // 30 steps, not 31. Zero seconds steps nothing.
  const double end = engine.Time().realtimeSinceStartup + seconds - 1e-9;
  while (engine.Time().realtimeSinceStartup < end) engine.Step(1.0 / 60.0);
}

// Tests before each step and once more after the last, so 5 s allows 300 frames and 301 tests, and
// 0 s is a plain test. A part of a frame is dropped.
bool GallerySession::StepUntil(const std::function<bool()>& done, double seconds) {
  const int frames = static_cast<int>(seconds * 60);
  for (int frame = 0; frame < frames; ++frame) {
    if (done()) return true;
    StepFrames(1);
  }
  return done();
}

bool GallerySession::AtHome() {
  const auto names = stack().StackNames();
  return !names.empty() && names.front() == GetSceneName(Scenes::Music_);
}

bool GallerySession::StartToHome() { return StepUntil([this] { return AtHome(); }, 30); }

std::vector<Shot> GallerySession::Draw(const std::string& screen, const std::string& state,
                                       const LocalisationTable* table) {
  std::vector<Shot> shots;
  for (const WindowSize& size : sizes_) {
    // Looked up by width and height because `outputs_` is sorted by area while the shots come back
    // in the order the sizes were asked for.
    auto output = std::find_if(outputs_.begin(), outputs_.end(), [&](const auto& o) {
      return o->width() == size.width && o->height() == size.height;
    });
    if (output == outputs_.end()) continue;
    Shot shot;
    shot.size = size;
    auto png = (*output)->CapturePng();
    if (png) shot.png = std::move(*png);
    const platform::DesignViewport viewport = platform::DesignViewport::FitScreen(size.width, size.height);
    shot.drawn.screen = screen;
    shot.drawn.state = state;
    shot.drawn.language = language_;
    shot.drawn.width = size.width;
    shot.drawn.height = size.height;
    shot.drawn.designArea = {viewport.x, viewport.y, viewport.width, viewport.height};
    shot.drawn.widgets = survey_->Survey(size.width, size.height, (*output)->scene().pictures());
    shot.drawn.table = table;
    shots.push_back(std::move(shot));
  }
  return shots;
}

}  // namespace tilefall::gallery
