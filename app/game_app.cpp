#include "game_app.h"

#include <chrono>
#include <cmath>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>

#include "cli/command_line.h"
#include "composition_root.h"
#include "core/catalogue/song_data_model.h"
#include "core/files/atomic_file.h"
#include "core/files/data_folder_lock.h"
#include "core/files/private_files.h"
#include "core/game_manager.h"
#include "core/navigation/run_request.h"
#include "core/navigation/scene_manager.h"
#include "direct_play.h"
#include "play_run_watch.h"
#include "gameplay/player_bot.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/debug.h"
#include "platform/display_pacing.h"
#include "platform/engine.h"
#include "platform/host_frames.h"
#include "platform/page_state.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/sdl_window.h"
#include "platform/web/web_request.h"
#include "quit_signals.h"
#include "screens/splash/splash_screen_controller.h"
#include "session_end.h"
#include "startup_checks.h"
#include "state_file.h"

namespace tilefall::app {

using namespace tilefall::platform;

namespace {

constexpr const char* kProgram = "tilefall";
constexpr double kFixedFrameSeconds = 1.0 / 60;
constexpr int kFixedFrameRate = 60;
// The headless output a state file measures against: the window's default size.
constexpr int kHeadlessWidth = 540;
constexpr int kHeadlessHeight = 960;

std::string WallMilliseconds(std::chrono::steady_clock::time_point since) {
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
  return std::to_string(static_cast<long>(std::lround(ms))) + " ms";
}

// The first thing that stands in the way of starting, if any.
std::optional<std::string> StartupProblem(const AppOptions& options) {
  if (auto problem = CheckPackedContent(options.assetsDir)) return problem;
  if (auto problem = CheckDataDir(options.dataDir.empty() ? Application::DefaultDataPath() : options.dataDir))
    return problem;
  // Found before the first frame, not when the session ends and its work is done.
  if (!options.stateFile.empty())
    if (auto problem = CheckOutputFile("the state file", options.stateFile)) return problem;
  if (!options.screenshot.empty())
    if (auto problem = CheckOutputFile("the screenshot", options.screenshot)) return problem;
  if (auto problem = CheckDisplay(options.headless)) return problem;
  return std::nullopt;
}

// Takes the data folder's lock: 0 when this game holds it, else the exit code
// after the one line that says why not.
int LockDataFolder(const std::string& dataDir, DataFolderLock& lock) {
  std::string error;
  switch (lock.Lock(dataDir, error)) {
    case DataFolderLock::Result::Locked: return 0;
    case DataFolderLock::Result::Held:
      std::cerr << DataFolderLock::HeldMessage(dataDir) << std::endl;
      return cli::kExitFailure;
    case DataFolderLock::Result::Failed: break;
  }
  return cli::ReportFailure(kProgram, "Cannot use the data folder " + dataDir + ": " + error);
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
  if (options.autoplay) {
    // The bot plays whichever run is on, through the same touches a player makes.
    GameObject* bot = engine.CreateObject("[PlayerBot]");
    engine.DontDestroyOnLoad(bot);
    bot->AddComponent<PlayerBot>();
  }
}

std::string SignalName(int signal) {
  switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    default: return "signal " + std::to_string(signal);
  }
}

// Why the frame loop should stop now; nothing while it should go on.
std::optional<std::string> QuitReason(const AppOptions& options, int64_t frame) {
  if (Engine::Instance().QuitRequested()) return "quit requested";
  if (const int signal = QuitSignal()) return SignalName(signal);
  if (options.frames >= 0 && frame >= options.frames) return std::to_string(options.frames) + " frames played";
  return std::nullopt;
}

}  // namespace

// The loaded catalogue's record of `storeId`, if the start-up loaded it.
std::shared_ptr<SongDataModel> PackedCatalogueSong(const std::string& storeId) {
  const auto store = GameManager::Instance().StoreData();
  if (!store) return nullptr;
  for (const auto& song : store->listAllSongs)
    if (song && song->storeID == storeId) return song;
  return nullptr;
}

bool UsesFixedFrames(const AppOptions& options) { return options.headless && !options.realtime; }

FrameLoopEnd RunFrameLoop(const AppOptions& options, const SdlWindow* window) {
  Engine& engine = Engine::Instance();
  const bool fixedFrames = UsesFixedFrames(options) && engine.UsesManualClock();
  FrameLimiter limiter;
  DisplayPacing pacing(window && window->vsync(), window ? window->refreshRate() : 0);
  auto frameEnded = std::chrono::steady_clock::now();
  FrameLoopEnd end;
  std::optional<std::string> reason;
  while (!(reason = QuitReason(options, end.frames))) {
    if (fixedFrames) {
      // Every frame is 1/60 s of engine time, real time included, run as fast as
      // it can. While a request to the outside is pending the frames keep to the
      // wall clock, so its time-out is not used up by fast frames.
      if (platform::WebClient::PendingCount() > 0) limiter.WaitForNextFrame(kFixedFrameRate);
      engine.Step(kFixedFrameSeconds);
    } else {
      // A display that paces presents sets the rhythm, unless the game asks for fewer frames.
      const bool displayPaces = pacing.DisplayPaces() && Application::targetFrameRate() >= 60;
      if (!displayPaces) limiter.WaitForNextFrame(Application::targetFrameRate());
      engine.Step();
      const auto now = std::chrono::steady_clock::now();
      // The first frame's time is the start-up's, not the display's.
      if (displayPaces && end.frames > 0) {
        pacing.OnPacedFrame(std::chrono::duration<double>(now - frameEnded).count());
        if (!pacing.DisplayPaces()) Debug::Log("Presents do not wait for the display: the frame limiter paces the frames");
      }
      frameEnded = now;
    }
    ++end.frames;
  }
  end.reason = std::move(*reason);
  return end;
}

namespace {

// Everything one session holds from its start to its end. On the heap: where the
// host drives the frames, RunGame returns before the session ends. Members end
// in the reverse order: the composed game outlives the world's teardown, the
// data folder's lock the last save.
struct GameSession {
  AppOptions options;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  DataFolderLock dataLock;
  Output output;
  std::unique_ptr<ComposedGame> game;
  std::unique_ptr<StateFile> stateFile;
  std::unique_ptr<StateFile> pageState;  // where a host page reads the state
  std::unique_ptr<DirectPlay> directPlay;
  Engine::HookId firstFrame = 0;
  bool firstFrameLogged = false;
  int code = 0;
};

// Everything before the first frame. Returns the exit code when the game cannot start.
std::optional<int> BeginSession(GameSession& session) {
  const AppOptions& options = session.options;
  // Before anything is created: the data folder and every file in it are the player's alone.
  KeepNewFilesPrivate();
  Application::SetAssetsPath(options.assetsDir);
  if (!options.dataDir.empty()) Application::SetPersistentDataPath(options.dataDir);
  Application::SetHeadless(options.headless);
  Application::SetNoFocusPause(options.noFocusPause);
  if (auto problem = StartupProblem(options)) return cli::ReportFailure(kProgram, *problem);
  // Held until the session ends, after the last save: one game at a time on a data folder.
  if (const int code = LockDataFolder(Application::persistentDataPath(), session.dataLock)) return code;
  // The game's own folder may date from a version that wrote for everyone to read;
  // a folder the player names keeps the mode they gave it.
  const int madePrivate = options.dataDir.empty() ? MakeFolderPrivate(Application::persistentDataPath()) : 0;
  // A song that is not there ends the game before anything starts, with one line.
  if (std::string error; !options.playStoreId.empty() && !DirectPlay::IsPackedSong(options.playStoreId, error)) {
    Engine::ResetWorld();
    return cli::ReportFailure(kProgram, "Cannot play " + options.playStoreId + ": " + error);
  }
  Debug::SetLogFile(Application::persistentDataPath() + "/tilefall.log");
  if (madePrivate > 0)
    Debug::Log("Made " + std::to_string(madePrivate) + " entries of the data folder " +
               Application::persistentDataPath() + " private to their owner");
  if (const int removed = AtomicFile::RemoveStaleTemporaries(Application::persistentDataPath()))
    Debug::Log("Removed " + std::to_string(removed) + " temporary file(s) left by an interrupted write");
  InstallQuitSignals();
  if (!UsesFixedFrames(options)) Engine::Instance().UseRealClock();

  if (auto problem = OpenOutput(options, session.output)) return cli::ReportFailure(kProgram, *problem);
  Renderer* renderer = session.output.renderer;
  session.game = ComposeGame(GameHost{[renderer] { return renderer->CapturePng(); }});
  AddSessionObjects(options);

  SdlWindow* window = session.output.window.get();
  const auto windowViewport = [window] {
    return window ? window->PointViewport() : DesignViewport::FitScreen(kHeadlessWidth, kHeadlessHeight);
  };
  if (!options.stateFile.empty()) session.stateFile = std::make_unique<StateFile>(options.stateFile, windowViewport);
  if (platform::PageReadsState()) {
    session.pageState = std::make_unique<StateFile>(std::string(), windowViewport);
    platform::SetPageState([state = session.pageState.get()] { return state->Text(); });
  }

  // --play: the same start-up, then the song's run where the home screen would open.
  if (!options.playStoreId.empty()) {
    SplashScreenController::FirstScreenOverride() = [&session] {
      const AppOptions& options = session.options;
      // With the result screen registered the run goes through scene navigation, so
      // a finished run pays and saves as one from the song list; without it the
      // direct play prints its result and quits.
      if (platform::SceneRegistry::Instance().Find(GetSceneName(Scenes::Finish))) {
        if (const auto song = PackedCatalogueSong(options.playStoreId)) {
          // The session ends with the run: its settled result, or its failed start.
          GameObject* watch = Engine::Instance().CreateObject("[PlayRunWatch]");
          Engine::Instance().DontDestroyOnLoad(watch);
          auto* playWatch = watch->AddComponent<PlayRunWatch>();
          playWatch->storeId = options.playStoreId;
          playWatch->exitCode = &session.code;
          playWatch->endsSession = options.frames < 0;
          SceneManager::Instance().OpenScene(Scenes::OnManager, RunRequest{song});
          return;
        }
      }
      std::string error;
      session.directPlay = DirectPlay::Start(options.playStoreId, error);
      if (!session.directPlay) {
        session.code = cli::ReportFailure(kProgram, "Cannot play " + options.playStoreId + ": " + error);
        Application::Quit();
      }
    };
  }
  StartFirstScene();

  Debug::Log("Tilefall started in " + WallMilliseconds(session.started));
  session.firstFrame = Engine::Instance().AddHook(FrameStage::Render, [&session] {
    if (session.firstFrameLogged) return;
    session.firstFrameLogged = true;
    Debug::Log("First frame drawn " + WallMilliseconds(session.started) + " after start");
  });
  return std::nullopt;
}

// Everything after the last frame; returns the session's exit code.
int FinishSession(GameSession& session, const FrameLoopEnd& end) {
  Engine::Instance().RemoveHook(session.firstFrame);
  const AppOptions& options = session.options;
  if (!options.screenshot.empty() && !session.output.renderer->CaptureScreenshot(options.screenshot.c_str())) {
    Debug::LogError("Cannot write the screenshot " + options.screenshot);
    session.code = cli::kExitFailure;
  }
  if (session.directPlay && session.directPlay->failed()) session.code = cli::kExitFailure;
  EndSession(end.reason, end.frames, [&session] {
    if (session.stateFile) {
      // The last state is the session's answer: losing it fails the run, as a lost screenshot does.
      if (!session.stateFile->Write()) session.code = cli::kExitFailure;
      session.stateFile.reset();
    }
    platform::SetPageState({});
    session.pageState.reset();
    session.directPlay.reset();
  });
  return session.code;
}

// One frame of a loop the host drives: no pacing, the host's frames are the rhythm.
bool StepHostFrame(const AppOptions& options, FrameLoopEnd& end) {
  if (auto reason = QuitReason(options, end.frames)) {
    end.reason = std::move(*reason);
    return false;
  }
  Engine::Instance().Step();
  ++end.frames;
  return true;
}

}  // namespace

int RunGame(const AppOptions& options) {
  auto session = std::make_shared<GameSession>();
  session->options = options;
  if (const auto code = BeginSession(*session)) return *code;
  if (platform::HostDrivesFrames()) {
    auto end = std::make_shared<FrameLoopEnd>();
    platform::DriveFramesByHost([session, end] { return StepHostFrame(session->options, *end); },
                                [session, end] { return FinishSession(*session, *end); });
    return 0;
  }
  return FinishSession(*session, RunFrameLoop(session->options, session->output.window.get()));
}

}  // namespace tilefall::app
