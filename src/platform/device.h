#pragma once
// What the game asks of the device: its language, processor and graphics limits,
// frame rate and screen-sleep settings, network reachability, opening a link and
// quitting. A desktop lacks some of these, so they are settings with sensible
// defaults; `Engine::ResetWorld()` puts every setting back to its default.
#include <optional>
#include <string>
#include <string_view>

#include "platform/web/internet_reachability.h"  // NetworkReachability

namespace tilefall::platform {

class Device {
 public:
  // The device language as an English name ("English", "French", "ChineseSimplified",
  // "Unknown" when not recognised): the override when set, else the environment
  // (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, first usable one).
  static std::string systemLanguage();
  static void SetSystemLanguage(std::optional<std::string> language);
  // Maps a locale text ("pt_BR.UTF-8", "zh_TW", "sr@latin", "C") to a language name.
  static std::string LanguageFromLocale(std::string_view locale);

  static int processorCount();
  // Replaces the processor count and frequency the system reports (tests, and
  // machines whose system does not tell the frequency).
  static void SetProcessorInfo(int count, int frequencyMHz);
  // Processor clock in MHz, 0 when unknown. Read once from /proc/cpuinfo.
  static int processorFrequency();
  // The "cpu MHz" of the first processor in a /proc/cpuinfo text (0 when absent).
  static int ParseCpuInfoFrequency(std::string_view cpuinfo);

  // Largest texture side the renderer takes: 4096 by default, set by the window
  // from its renderer's limits.
  static int maxTextureSize();
  static void SetMaxTextureSize(int pixels);
  // Called by the window once its renderer exists: takes the renderer's largest
  // texture side and applies the screen-sleep setting (SDL turns the screen saver
  // off for every new window by default).
  static void AttachWindow(int maxTextureSide);

  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // Whether the screen may dim and sleep while the game runs (default true).
  static bool screenSleepEnabled();
  static void SetScreenSleepEnabled(bool enabled);

  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  // Logs "Open URL: <url>"; with a window, opens http and https links in the
  // desktop's browser (xdg-open, the URL passed as one argument, no shell).
  // Returns whether the link was accepted.
  static bool OpenURL(std::string_view url);
  static bool IsOpenableURL(std::string_view url);

  static void Quit();
};

}  // namespace tilefall::platform
