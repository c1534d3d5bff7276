#include "core/messaging/event_manager.h"

#include "platform/player_prefs.h"

namespace tilefall {
namespace {

constexpr int32_t kDefaultSocialEventVersion = 1;

std::function<int32_t()>& VersionSource() {
  static platform::WorldScoped<std::function<int32_t()>> source;
  return source.get();
}

}  // namespace

int32_t EventManager::socialEventVersion() {
  const auto& source = VersionSource();
  return source ? source() : kDefaultSocialEventVersion;
}

void EventManager::SetSocialEventVersionSource(std::function<int32_t()> source) {
  VersionSource() = std::move(source);
}

EventManager::EventManager()
    : socialNotifiable_(platform::PlayerPrefs::GetInt(kHighlightKey, 0) < socialEventVersion()) {}

void EventManager::SetSocialNotifiable(bool value) {
  socialNotifiable_ = value;
  if (value) return;
  platform::PlayerPrefs::SetInt(kHighlightKey, socialEventVersion());
  platform::PlayerPrefs::Save();
}

}  // namespace tilefall
