#include "game_app.h"

#include <csignal>
#include <memory>
#include <optional>

#include "cli/command_line.h"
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

constexpr const char* kProgram = "tilefall";

// The first thing that stands in the way of starting, if any.
std::optional<std::string> StartupProblem(const AppOptions& options) {
  if (auto problem = CheckPackedContent(options.assetsDir)) return problem;
  if (auto problem = CheckDataDir(options.dataDir.empty() ? Application::DefaultDataPath() : options.dataDir))
    return problem;
  if (auto problem = CheckDisplay(options.headless)) return problem;
  return std::nullopt;
}

// Where the frames go: the window, or a renderer that draws nothing when headless.
struct Output {
  std::unique_ptr<SdlWindow> window;
  std::unique_ptr<Renderer> headless;
  Renderer* renderer = nullptr;
};

std::optional<std::string> OpenOutput(const AppOptions& options, Output& output) {
  Engine& engine = Engine::Instance();
  if (!options.headless) {
    std::string error;
    output.window = SdlWindow::Open("Tilefall", 540, 960, &error);
    if (!output.window) return error + ": run with --headless to play without a window";
    engine.AddHook(FrameStage::Input, [window = output.window.get()] { window->PumpEvents(); });
    output.renderer = output.window.get();
  } else {
    if (!options.screenshot.empty()) {
      // Headless pictures: the software renderer draws into memory, no display needed.
      output.headless = OffscreenRenderer::Create(540, 960);
      if (!output.headless) return "Cannot make an offscreen picture for --screenshot";
    } else {
      output.headless = std::make_unique<NullRenderer>();
    }
    output.renderer = output.headless.get();
  }
  engine.AddHook(FrameStage::Render, [renderer = output.renderer] { renderer->RenderFrame(); });
  return std::nullopt;
}

// The objects that live for the whole session, made before the first frame.
void AddSessionObjects(const AppOptions& options) {
  Engine& engine = Engine::Instance();
  // Lane keys play the running field at its touch line.
  KeyboardLanes::GetSeams().lanePoint = TouchLinePoint;
  if (options.autoplay) {
    // The bot plays whichever run is on, through the same touches a player makes.
    GameObject* bot = engine.CreateObject("[PlayerBot]");
    engine.DontDestroyOnLoad(bot);
    bot->AddComponent<PlayerBot>();
  }
}

// Why the frame loop should stop now; nothing while it should go on.
std::optional<std::string> QuitReason(const AppOptions& options, int64_t frame) {
  if (Engine::Instance().QuitRequested()) return "quit requested";
  if (const int signal = QuitSignal()) return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "signal";
  if (options.frames >= 0 && frame >= options.frames) return std::to_string(options.frames) + " frames played";
  return std::nullopt;
}

}  // namespace

FrameLoopEnd RunFrameLoop(const AppOptions& options, const SdlWindow* window) {
  Engine& engine = Engine::Instance();
  FrameLimiter limiter;
  FrameLoopEnd end;
  std::optional<std::string> reason;
  while (!(reason = QuitReason(options, end.frames))) {
    // A display that paces presents sets the rhythm, unless the game asks for fewer frames.
    const bool displayPaces = window && window->vsync() && Application::targetFrameRate() >= 60;
    if (!displayPaces) limiter.WaitForNextFrame(Application::targetFrameRate());
    engine.Step();
    ++end.frames;
  }
  end.reason = std::move(*reason);
  return end;
}

int RunGame(const AppOptions& options) {
  Application::SetAssetsPath(options.assetsDir);
  if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
  Application::SetHeadless(options.headless);
  Application::SetNoFocusPause(options.noFocusPause);
  if (auto problem = StartupProblem(options)) return cli::ReportFailure(kProgram, *problem);
  Debug::SetLogFile(Application::persistentDataPath() + "/tilefall.log");
  InstallQuitSignals();
  Engine::Instance().UseRealClock();

  Output output;
  if (auto problem = OpenOutput(options, output)) return cli::ReportFailure(kProgram, *problem);
  AddSessionObjects(options);
  std::unique_ptr<DirectPlay> directPlay;
  if (!options.playStoreId.empty()) {
    std::string error;
    directPlay = DirectPlay::Start(options.playStoreId, error);
    if (!directPlay) {
      Engine::ResetWorld();
      return cli::ReportFailure(kProgram, "Cannot play " + options.playStoreId + ": " + error);
    }
  }

  Debug::Log("Tilefall started");
  const FrameLoopEnd end = RunFrameLoop(options, output.window.get());

  int code = 0;
  if (!options.screenshot.empty() && !output.renderer->CaptureScreenshot(options.screenshot.c_str())) {
    Debug::LogError("Cannot write the screenshot " + options.screenshot);
    code = cli::kExitFailure;
  }
  if (directPlay && directPlay->failed()) code = cli::kExitFailure;
  EndSession(end.reason, end.frames, [&directPlay] { directPlay.reset(); });
  return code;
}

}  // namespace tilefall::app
