/*
 * Answers the game's questions about the machine, taking each answer from a stored setting, from
 * the system, or from Application, which holds the frame rate and handles quitting. Most calls
 * meet in one shared settings record: a setter writes there first, and a getter looks there before
 * it asks the environment, the thread library or /proc/cpuinfo. Steps that touch the desktop, such
 * as the screen saver and link opening, also need SDL video to be up. A screen-sleep choice made
 * before that is only stored, and takes effect when AttachWindow applies it.
 */
#include "platform/device.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/application.h"
#ifdef __EMSCRIPTEN__
#include "platform/browser/open_link_browser.h"
#endif
#include "platform/debug.h"
#include "platform/singleton.h"

// POSIX leaves this declaration to the program; it is passed on so that the spawned link opener
// inherits the game's environment.
extern char** environ;

namespace tilefall::platform {
namespace {

constexpr int kDefaultMaxTextureSize = 4096;

// An empty optional means the system is asked; the plain fields are themselves the answer.
struct DeviceSettings {
  std::optional<std::string> language;
  int maxTextureSize = kDefaultMaxTextureSize;
  bool screenSleep = true;
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::optional<int> processorCount;      // set: replaces what the system reports
  std::optional<int> processorFrequency;
};

DeviceSettings& Settings() {
  static WorldScoped<DeviceSettings> settings;
  return settings.get();
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// bytes above 0x7f would give where char is signed.
std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

// Codes are matched against lower-cased text, so they must be lower case. Several codes may share
// a name; Chinese is handled apart because its name depends on the region or script.
struct LanguageCode {
  const char* code;
  const char* name;
};

// ISO 639-1 codes (and the old ones some systems still use) to language names.
constexpr LanguageCode kLanguages[] = {
    {"af", "Afrikaans"},  {"ar", "Arabic"},      {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},    {"cs", "Czech"},       {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},   {"fo", "Faroese"},     {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},      {"he", "Hebrew"},      {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"},  {"it", "Italian"},    {"ja", "Japanese"},   {"ko", "Korean"},
    {"lv", "Latvian"},    {"lt", "Lithuanian"},  {"nb", "Norwegian"},  {"nn", "Norwegian"},  {"no", "Norwegian"},
    {"pl", "Polish"},     {"pt", "Portuguese"},  {"ro", "Romanian"},   {"ru", "Russian"},    {"sh", "SerboCroatian"},
    {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
    {"es", "Spanish"},    {"sv", "Swedish"},     {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
    {"vi", "Vietnamese"}, {"hi", "Hindi"},
};

#ifndef __EMSCRIPTEN__  // a page opens links with window.open and starts no programs
// Zombie-free child processes: finished link openers are collected on the next call.
std::vector<pid_t>& Children() {
  static std::vector<pid_t> children;
  return children;
}

// With WNOHANG, waitpid gives 0 for a child still running, which stays listed. A finished child
// gives its pid and an unknown one -1, and both are dropped.
void ReapChildren() {
  auto& children = Children();
  children.erase(std::remove_if(children.begin(), children.end(),
                                [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; }),
                 children.end());
}
#endif

bool HasWindow() { return !Application::isHeadless() && SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

// --- Language ---

std::string Device::LanguageFromLocale(std::string_view locale) {
  std::string text = Lower(locale);
  if (text.empty()) return "Unknown";
  // "ll_CC.charset@modifier" or "ll-Script-CC": split into its parts.
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (c == '_' || c == '-' || c == '.' || c == '@') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  // The last part has no separator after it, so it is added here; this also guarantees that
  // parts.front() exists.
  parts.push_back(current);
  const std::string& language = parts.front();
  if (language == "c" || language == "posix") return "English";  // the untranslated messages
  if (language == "zh") {
    // Every later part is checked, since the script may come before the region: "zh-Hant-HK"
    // splits into zh, hant, hk and matches at hant. "zh_CN.UTF-8" and a bare "zh" match nothing
    // and count as simplified.
    for (size_t i = 1; i < parts.size(); ++i)
      if (parts[i] == "tw" || parts[i] == "hk" || parts[i] == "mo" || parts[i] == "hant") return "ChineseTraditional";
    return "ChineseSimplified";
  }
  for (const auto& entry : kLanguages)
    if (language == entry.code) return entry.name;
  return "Unknown";
}

std::string Device::systemLanguage() {
  if (const auto& chosen = Settings().language) return *chosen;
  // LANGUAGE may list several, separated by ':'; the first one is preferred.
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string_view text(value);
    text = text.substr(0, text.find(':'));
    if (text.empty()) continue;
    // The first variable with a non-empty first entry decides, even when its language is not
    // recognised and the result is "Unknown".
    return LanguageFromLocale(text);
  }
  return "Unknown";
}

void Device::SetSystemLanguage(std::optional<std::string> language) { Settings().language = std::move(language); }

// --- Processor and graphics ---

void Device::SetProcessorInfo(int count, int frequencyMHz) {
  Settings().processorCount = count;
  Settings().processorFrequency = frequencyMHz;
}

int Device::processorCount() {
  if (Settings().processorCount) return *Settings().processorCount;
  const unsigned count = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the count cannot be told; callers then get 1.
  return count == 0 ? 1 : static_cast<int>(count);
}

// The first "cpu MHz" line with a colon decides. For "cpu MHz : 2399.998" the text after the colon
// is trimmed to "2399.998", and adding 0.5 before the cast rounds it to 2400.
int Device::ParseCpuInfoFrequency(std::string_view cpuinfo) {
  size_t start = 0;
  while (start < cpuinfo.size()) {
    size_t end = cpuinfo.find('\n', start);
    if (end == std::string_view::npos) end = cpuinfo.size();
    std::string_view line = cpuinfo.substr(start, end - start);
    // For a last line without a line feed this goes one past the size, which ends the loop.
    start = end + 1;
    if (line.rfind("cpu MHz", 0) != 0) continue;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view number = line.substr(colon + 1);
    while (!number.empty() && (number.front() == ' ' || number.front() == '\t')) number.remove_prefix(1);
    double mhz = 0;
    // from_chars does not skip leading blanks, hence the trimming above, and it ignores the
    // locale, so the decimal point is always a dot.
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), mhz);
    if (ec != std::errc() || mhz <= 0 || mhz > 1e6) return 0;
    return static_cast<int>(mhz + 0.5);
  }
  return 0;
}

int Device::processorFrequency() {
  if (Settings().processorFrequency) return *Settings().processorFrequency;
  // The static keeps the first result for the rest of the process, a 0 included. An override
  // returns before this, so the file is not read while one is set.
  static const int mhz = [] {
    std::ifstream in("/proc/cpuinfo");
    if (!in) return 0;
    std::stringstream text;
    text << in.rdbuf();
    return ParseCpuInfoFrequency(text.str());
  }();
  return mhz;
}

int Device::maxTextureSize() { return Settings().maxTextureSize; }

void Device::SetMaxTextureSize(int pixels) {
  if (pixels <= 0) {
    Debug::LogError("Device: ignoring a largest texture size of " + std::to_string(pixels));
    return;
  }
  Settings().maxTextureSize = pixels;
}

void Device::AttachWindow(int maxTextureSide) {
  // A size of zero or less leaves the current limit in place, here without a logged error.
  if (maxTextureSide > 0) Settings().maxTextureSize = maxTextureSide;
  // Setting the stored value again is not redundant: an earlier call without a window only
  // recorded it, and this one passes it to SDL.
  SetScreenSleepEnabled(Settings().screenSleep);
}

// --- Frame rate, screen, network ---

int Device::targetFrameRate() { return Application::targetFrameRate(); }
void Device::SetTargetFrameRate(int fps) { Application::SetTargetFrameRate(fps); }

bool Device::screenSleepEnabled() { return Settings().screenSleep; }

void Device::SetScreenSleepEnabled(bool enabled) {
  Settings().screenSleep = enabled;
  if (!HasWindow()) return;
  if (enabled)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

NetworkReachability Device::internetReachability() { return Settings().reachability; }
void Device::SetInternetReachability(NetworkReachability reachability) { Settings().reachability = reachability; }

// --- Links and quitting ---

bool Device::IsOpenableURL(std::string_view url) {
  const std::string lower = Lower(url.substr(0, 8));
  const bool web = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0;
  if (!web) return false;
  // No spaces or control characters: a link, not something a program could misread.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool Device::OpenURL(std::string_view url) {
  Debug::Log("Open URL: " + std::string(url));
  if (!IsOpenableURL(url)) {
    Debug::LogError("Open URL: only http and https links are opened");
    return false;
  }
  // Without a window the link counts as accepted though nothing is started, so true does not mean
  // that a browser opened.
  if (!HasWindow()) return true;
#ifdef __EMSCRIPTEN__
  return OpenLinkInPage(std::string(url));
#else
  ReapChildren();
  std::string link(url);
  // argv needs pointers to writable characters, so the program name is a local array and the link
  // a copy; the null pointer ends the list.
  char program[] = "xdg-open";
  char* argv[] = {program, link.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads from /dev/null instead of sharing the game's standard input.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns the error number itself, which is why rc rather than
  // errno goes to strerror.
  const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    Debug::LogError("Open URL: cannot start xdg-open: " + std::string(std::strerror(rc)));
    return false;
  }
  // Recorded only after a successful start, so that a later call can collect it; the opener's own
  // exit status is not looked at.
  Children().push_back(pid);
  return true;
#endif
}

void Device::Quit() { Application::Quit(); }

}  // namespace tilefall::platform
