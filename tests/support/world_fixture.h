#pragma once
// Base fixture for tests that touch the engine: every case starts from an empty
// world on the manual clock with a fresh, private data directory.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"

namespace tilefall::testing {

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  platform::Engine& engine() { return platform::Engine::Instance(); }
  // Runs `frames` frames of `dt` seconds each on the manual clock.
  void StepFrames(int frames, double dt = 1.0 / 60.0);
  // Steps 1/60 s frames until `seconds` of time have passed.
  void StepSeconds(double seconds, double dt = 1.0 / 60.0);
  const std::string& dataDir() const { return dataDir_; }

 private:
  std::string dataDir_;
};

// A fresh empty directory under the system temp folder, removed by the caller.
std::string MakeTempDir(const std::string& prefix = "tilefall-test");

}  // namespace tilefall::testing
