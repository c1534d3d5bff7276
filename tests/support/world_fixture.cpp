/*
 * Gives each test a reset engine and its own data folder, and advances time in explicit steps.
 */
#include "support/world_fixture.h"

#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/application.h"

namespace tilefall::testing {

std::string MakeTempDir(const std::string& prefix) {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto path = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(rd()));
    // create_directory returns false when the folder already exists, so a taken name leads to
    // another attempt and the returned folder is new.
    if (std::filesystem::create_directory(path)) return path.string();
  }
  throw std::runtime_error("cannot make a temporary directory");
}

void WorldTest::SetUp() {
  platform::Engine::ResetWorld();
  dataDir_ = MakeTempDir();
  platform::Application::SetPersistentDataPath(dataDir_);
  if (const char* assets = std::getenv("TILEFALL_ASSETS")) platform::Application::SetAssetsPath(assets);
}

void WorldTest::TearDown() {
  platform::Engine::ResetWorld();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void WorldTest::StepFrames(int frames, double dt) {
  for (int i = 0; i < frames; ++i) engine().Step(dt);
}

void WorldTest::StepSeconds(double seconds, double dt) {
  // The small slack absorbs rounding: if 60 steps of 1/60 s add up to just under 1, no 61st frame
  // runs.
  const double end = engine().Time().realtimeSinceStartup + seconds - 1e-9;
  while (engine().Time().realtimeSinceStartup < end) engine().Step(dt);
}

}  // namespace tilefall::testing
