/*
 * Checks the Device settings and queries: language, processor, texture limit, screen sleep,
 * reachability, frame rate, quitting and opening links. The language tests change the environment
 * of the process, so ScopedLocaleEnv clears the locale variables first and restores them at the
 * end. Tests that change settings run on the world fixture, and several call ResetWorld to show
 * that the defaults return. Where a refusal or a link should be reported, a LogCapture collects
 * the messages for comparison.
 */
#include "platform/device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "platform/application.h"
#include "platform/debug.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::Device;
using platform::NetworkReachability;

// Sets locale variables for one test and puts the old values back afterwards.
class ScopedLocaleEnv {
 public:
  static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
  // All four variables are cleared, so a test starts without any locale, whatever the machine has
  // set. A variable that was not set gets no entry in saved_, which tells the destructor to unset
  // it again.
  ScopedLocaleEnv() {
    for (const char* name : kNames) {
      // The value is copied into a string before unsetenv, because the pointer from getenv need
      // not stay valid once the environment changes.
      if (const char* v = std::getenv(name)) saved_[name] = v;
      unsetenv(name);
    }
  }
  ~ScopedLocaleEnv() {
    for (const char* name : kNames) {
      auto it = saved_.find(name);
      if (it != saved_.end())
        setenv(name, it->second.c_str(), 1);
      else
        unsetenv(name);
    }
  }
  void Set(const char* name, const char* value) { setenv(name, value, 1); }

 private:
  std::map<std::string, std::string> saved_;
};

class DeviceTest : public testing::WorldTest {};

// For Chinese the region or script decides: CN and SG give the simplified name, TW, HK and Hant
// the traditional one, and a bare "zh" counts as simplified. Encoding and modifier suffixes do not
// matter, nor does letter case, as "JA_JP" shows. The C and POSIX locales count as English, while
// an unknown code or an empty text gives "Unknown".
TEST(DeviceLanguage, LocaleTextsMapToLanguageNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "English"},
      {"fr_FR.UTF-8@euro", "French"},
      {"vi_VN", "Vietnamese"},
      {"pt_BR.utf8", "Portuguese"},
      {"de", "German"},
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_SG", "ChineseSimplified"},
      {"zh_TW.UTF-8", "ChineseTraditional"},
      {"zh_HK", "ChineseTraditional"},
      {"zh-Hant-TW", "ChineseTraditional"},
      {"zh", "ChineseSimplified"},
      {"nb_NO", "Norwegian"},
      {"sr_RS@latin", "SerboCroatian"},
      {"iw_IL", "Hebrew"},
      {"th_TH", "Thai"},
      {"JA_JP", "Japanese"},
      {"C", "English"},
      {"POSIX", "English"},
      {"C.UTF-8", "English"},
      {"xx_YY", "Unknown"},
      {"", "Unknown"},
  };
  for (const auto& [locale, name] : cases) EXPECT_EQ(Device::LanguageFromLocale(locale), name) << locale;
}

// Each step sets a stronger variable and leaves the weaker ones in place, so a changed answer
// proves the precedence: LANG, then LC_MESSAGES, then LC_ALL, then LANGUAGE as the strongest.
TEST_F(DeviceTest, SystemLanguageFollowsTheEnvironmentInPriorityOrder) {
  ScopedLocaleEnv env;
  EXPECT_EQ(Device::systemLanguage(), "Unknown");
  env.Set("LANG", "vi_VN.UTF-8");
  EXPECT_EQ(Device::systemLanguage(), "Vietnamese");
  env.Set("LC_MESSAGES", "de_DE.UTF-8");
  EXPECT_EQ(Device::systemLanguage(), "German");
  env.Set("LC_ALL", "fr_FR.UTF-8");
  EXPECT_EQ(Device::systemLanguage(), "French");
  // LANGUAGE holds a list separated by colons, and its first entry, pt_BR, decides.
  env.Set("LANGUAGE", "pt_BR:pt:en");
  EXPECT_EQ(Device::systemLanguage(), "Portuguese");
  env.Set("LANGUAGE", ":");  // nothing usable: the next variable decides
  EXPECT_EQ(Device::systemLanguage(), "French");
}

TEST_F(DeviceTest, ALanguageSettingOverridesTheEnvironmentUntilTheWorldIsReset) {
  ScopedLocaleEnv env;
  env.Set("LANG", "en_GB.UTF-8");
  Device::SetSystemLanguage("Thai");
  EXPECT_EQ(Device::systemLanguage(), "Thai");
  // An empty optional removes the override, so the answer comes from LANG again.
  Device::SetSystemLanguage(std::nullopt);
  EXPECT_EQ(Device::systemLanguage(), "English");
  Device::SetSystemLanguage("Korean");
  // The reset drops the override but not the environment, which belongs to the process; LANG still
  // says en_GB, hence English.
  platform::Engine::ResetWorld();
  EXPECT_EQ(Device::systemLanguage(), "English");
}

// The value is rounded, not cut off: 2445.614 becomes 2446. The second processor's 1200 neither
// replaces it nor is averaged in. Zero stands for a frequency that could not be found, so a
// BogoMIPS line or a value that is not a number gives 0.
TEST(DeviceProcessor, FrequencyIsReadFromCpuInfo) {
  EXPECT_EQ(Device::ParseCpuInfoFrequency("processor\t: 0\nmodel name\t: Some CPU\ncpu MHz\t\t: 2445.614\n"
                                          "processor\t: 1\ncpu MHz\t\t: 1200.000\n"),
            2446);
  EXPECT_EQ(Device::ParseCpuInfoFrequency("processor\t: 0\nBogoMIPS\t: 48.00\n"), 0);
  EXPECT_EQ(Device::ParseCpuInfoFrequency("cpu MHz\t\t: unknown\n"), 0);
  EXPECT_EQ(Device::ParseCpuInfoFrequency(""), 0);
  // These two read the real machine, so only lower bounds can be checked: the frequency may be
  // unknown, but there is at least one processor.
  EXPECT_GE(Device::processorFrequency(), 0);
  EXPECT_GE(Device::processorCount(), 1);
}

TEST_F(DeviceTest, SettingsHaveDefaultsAndAreResetWithTheWorld) {
  EXPECT_EQ(Device::maxTextureSize(), 4096);
  EXPECT_TRUE(Device::screenSleepEnabled());
  EXPECT_EQ(Device::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);

  Device::SetMaxTextureSize(8192);
  Device::SetScreenSleepEnabled(false);
  Device::SetInternetReachability(NetworkReachability::NotReachable);
  {
    platform::LogCapture log;
    // Zero is refused with a message and the earlier 8192 stays in force.
    Device::SetMaxTextureSize(0);
    EXPECT_TRUE(log.ContainsSubstring("ignoring a largest texture size of 0"));
  }
  EXPECT_EQ(Device::maxTextureSize(), 8192);
  Device::AttachWindow(0);  // a renderer that reports no limit keeps the setting
  EXPECT_EQ(Device::maxTextureSize(), 8192);
  // A positive limit from the renderer replaces the value set by hand.
  Device::AttachWindow(16384);
  EXPECT_EQ(Device::maxTextureSize(), 16384);
  EXPECT_FALSE(Device::screenSleepEnabled());
  EXPECT_EQ(Device::internetReachability(), NetworkReachability::NotReachable);

  platform::Engine::ResetWorld();
  EXPECT_EQ(Device::maxTextureSize(), 4096);
  EXPECT_TRUE(Device::screenSleepEnabled());
  EXPECT_EQ(Device::internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(DeviceTest, TargetFrameRateAndQuitGoThroughTheApplication) {
  // The old rate is put back at the end of this part; a failed EXPECT does not leave the test, so
  // the restore still runs.
  const int before = platform::Application::targetFrameRate();
  Device::SetTargetFrameRate(30);
  EXPECT_EQ(platform::Application::targetFrameRate(), 30);
  EXPECT_EQ(Device::targetFrameRate(), 30);
  platform::Application::SetTargetFrameRate(before);

  EXPECT_FALSE(engine().QuitRequested());
  // Quit only raises a request that the engine reports; the process keeps running, as the next
  // line needs.
  Device::Quit();
  EXPECT_TRUE(engine().QuitRequested());
}

TEST_F(DeviceTest, OpenURLHeadlessOnlyLogsTheLink) {
  const bool wasHeadless = platform::Application::isHeadless();
  // Headless mode must be on before the call, so that the link is logged and not handed to the
  // system.
  platform::Application::SetHeadless(true);
  platform::LogCapture log;
  EXPECT_TRUE(Device::OpenURL("https://example.com/store?id=1&x=2"));
  EXPECT_TRUE(log.Contains("Open URL: https://example.com/store?id=1&x=2"));
  // Exactly one line also means that no error was logged beside the link.
  EXPECT_EQ(log.Lines().size(), 1u);
  platform::Application::SetHeadless(wasHeadless);
}

// The scheme is compared without regard to case, and only http and https pass. A raw space or line
// feed refuses the whole link, while the escaped form %20 is accepted. The bare word "https" is
// not a link.
TEST_F(DeviceTest, OnlyPlainWebLinksAreOpened) {
  const std::pair<const char*, bool> cases[] = {
      {"http://example.com", true},
      {"HTTPS://Example.com/a?b=c", true},
      {"https://example.com/a%20b", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"market://details?id=x", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--x", false},
      {"https", false},
      {"", false},
  };
  for (const auto& [url, openable] : cases) EXPECT_EQ(Device::IsOpenableURL(url), openable) << url;

  platform::LogCapture log;
  // A refused link returns false but is still logged, followed by the reason.
  EXPECT_FALSE(Device::OpenURL("file:///etc/passwd"));
  EXPECT_TRUE(log.Contains("Open URL: file:///etc/passwd"));
  EXPECT_TRUE(log.Contains("Open URL: only http and https links are opened"));
}

}  // namespace
}  // namespace tilefall
