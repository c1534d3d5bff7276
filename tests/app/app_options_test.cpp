// The game's options reach AppOptions, in both spellings of a long option.
#include "app_options.h"
#include "cli/assets_location.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <variant>

#include "support/scoped_env.h"

namespace tilefall {
namespace {

// Turns a list of strings into the argc and argv that a program's main receives, runs
// app::ParseOptions on them and returns its variant: the options, or an int in their place. The
// tests take the AppOptions out of it and compare its fields. The program name is put in front
// here, so callers give just the arguments after it. The pointers in argv point into args, which
// must not change once they are taken.
std::variant<app::AppOptions, int> Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "tilefall");
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  // A main function may rely on argv[argc] being null. This entry is not counted: for
  // {"--headless"} argc is 2 while argv holds 3 pointers.
  argv.push_back(nullptr);
  return app::ParseOptions(static_cast<int>(args.size()), argv.data());
}

TEST(AppOptionsTest, EveryOptionIsCarried) {
  const auto parsed =
      Parse({"--data-dir", "/d", "--assets=/a", "--headless", "--frames", "600", "--autoplay", "--screenshot=/s.png",
             "--play", "song_1", "--no-focus-pause", "--state-file", "/st.json"});
  ASSERT_TRUE(std::holds_alternative<app::AppOptions>(parsed));
  const auto& options = std::get<app::AppOptions>(parsed);
  EXPECT_EQ(options.dataDir, "/d");
  EXPECT_EQ(options.assetsDir, "/a");
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 600);
  EXPECT_TRUE(options.autoplay);
  EXPECT_EQ(options.screenshot, "/s.png");
  EXPECT_EQ(options.playStoreId, "song_1");
  EXPECT_TRUE(options.noFocusPause);
  EXPECT_EQ(options.stateFile, "/st.json");
}

TEST(AppOptionsTest, DefaultsWhenNothingIsGiven) {
  // Unset first, so a value from the shell running the tests cannot pass for the default.
  testing::ScopedEnv assets("TILEFALL_ASSETS", std::nullopt);
  const auto plain = Parse({});
  // From here on the variable is set, so the last parse shows the option winning over it.
  assets.Set("/from/env");
  const auto fromEnvironment = Parse({});
  const auto overridden = Parse({"--assets", "/given"});

  ASSERT_TRUE(std::holds_alternative<app::AppOptions>(plain));
  const auto& options = std::get<app::AppOptions>(plain);
  // Run from the build tree: the build's own content, wherever the working directory is.
  EXPECT_EQ(options.assetsDir, cli::DefaultAssetsDir());
  EXPECT_TRUE(std::filesystem::exists(options.assetsDir + "/settings/deployment.json")) << options.assetsDir;
  EXPECT_EQ(options.dataDir, "");
  EXPECT_EQ(options.frames, -1);
  EXPECT_FALSE(options.noFocusPause);
  EXPECT_FALSE(options.headless);
  EXPECT_EQ(std::get<app::AppOptions>(fromEnvironment).assetsDir, "/from/env");
  EXPECT_EQ(std::get<app::AppOptions>(overridden).assetsDir, "/given");
}

}  // namespace
}  // namespace tilefall
