#include "game_app.h"

#include <csignal>
#include <memory>
#include <optional>
#include <string>

#include "direct_play.h"
#include "gameplay/lane_touch_point.h"
#include "gameplay/player_bot.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/keyboard_lanes.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/renderer.h"
#include "platform/sdl_window.h"
#include "quit_signals.h"
#include "session_end.h"
#include "startup_checks.h"

namespace tilefall::app {

using namespace tilefall::platform;

namespace {

// The first thing that stands in the way of starting, if any.
std::optional<std::string> StartupProblem(const AppOptions& options) {
  if (auto problem = CheckPackedContent(options.assetsDir)) return problem;
  if (auto problem = CheckDataDir(options.dataDir.empty() ? Application::DefaultDataPath() : options.dataDir))
    return problem;
  if (auto problem = CheckDisplay(options.headless)) return problem;
  return std::nullopt;
}

// Why the frame loop should stop now; nothing while it should go on.
std::optional<std::string> QuitReason(const AppOptions& options, int64_t frame) {
  if (Engine::Instance().QuitRequested()) return "quit requested";
  if (const int signal = QuitSignal()) return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "signal";
  if (options.frames >= 0 && frame >= options.frames) return std::to_string(options.frames) + " frames played";
  return std::nullopt;
}

}  // namespace

int RunGame(const AppOptions& options) {
  Application::SetAssetsPath(options.assetsDir);
  if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
  Application::SetHeadless(options.headless);
  if (auto problem = StartupProblem(options)) {
    Debug::LogError(*problem);
    return 1;
  }
  Debug::SetLogFile(Application::persistentDataPath() + "/tilefall.log");
  InstallQuitSignals();

  Engine& engine = Engine::Instance();
  engine.UseRealClock();

  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<Renderer> renderer;
  if (!options.headless) {
    window = SdlWindow::Open("Tilefall", 540, 960);
    if (!window) {
      Debug::LogError("No window could be opened; run with --headless on a machine without a display");
      return 1;
    }
    engine.AddHook(FrameStage::Input, [w = window.get()] { w->PumpEvents(); });
  } else if (!options.screenshot.empty()) {
    // Headless pictures: the software renderer draws into memory, no display needed.
    renderer = OffscreenRenderer::Create(540, 960);
    if (!renderer) return 1;
  } else {
    renderer = std::make_unique<NullRenderer>();
  }
  Renderer* output = window ? static_cast<Renderer*>(window.get()) : renderer.get();
  engine.AddHook(FrameStage::Render, [output] { output->RenderFrame(); });

  // Lane keys play the running field at its touch line.
  KeyboardLanes::GetSeams().lanePoint = TouchLinePoint;

  if (options.autoplay) {
    // The bot plays whichever run is on, through the same touches a player makes.
    GameObject* bot = engine.CreateObject("[PlayerBot]");
    engine.DontDestroyOnLoad(bot);
    bot->AddComponent<PlayerBot>();
  }
  std::unique_ptr<DirectPlay> directPlay;
  if (!options.playStoreId.empty()) {
    std::string error;
    directPlay = DirectPlay::Start(options.playStoreId, error);
    if (!directPlay) {
      Debug::LogError("Cannot play " + options.playStoreId + ": " + error);
      Engine::ResetWorld();
      return 1;
    }
  }

  Debug::Log("Tilefall started");
  FrameLimiter limiter;
  int64_t frame = 0;
  std::optional<std::string> reason;
  while (!(reason = QuitReason(options, frame))) {
    // A display that paces presents sets the rhythm, unless the game asks for fewer frames.
    const bool displayPaces = window && window->vsync() && Application::targetFrameRate() >= 60;
    if (!displayPaces) limiter.WaitForNextFrame(Application::targetFrameRate());
    engine.Step();
    ++frame;
  }

  int code = 0;
  if (!options.screenshot.empty() && !output->CaptureScreenshot(options.screenshot.c_str())) {
    Debug::LogError("Cannot write the screenshot " + options.screenshot);
    code = 1;
  }
  EndSession(*reason, frame, [&directPlay] { directPlay.reset(); });
  return code;
}

}  // namespace tilefall::app
