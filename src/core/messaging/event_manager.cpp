/*
 * Compares a version number kept in the player preferences with the one a seam supplies. Clearing
 * the flag stores the current version, so the next construction finds the two equal and starts
 * with the flag off.
 */
#include "core/messaging/event_manager.h"

#include "platform/player_prefs.h"
#include "core/unwired_seam.h"

namespace tilefall {
namespace {

constexpr int32_t kDefaultSocialEventVersion = 1;

}  // namespace

EventManager::Seams& EventManager::GetSeams() {
  static platform::WorldScoped<Seams> seams;
  return seams.get();
}

int32_t EventManager::socialEventVersion() {
  const auto& source = GetSeams().socialEventVersion;
  return SeamWired(source, "EventManager::Seams::socialEventVersion") ? source() : kDefaultSocialEventVersion;
}

// With nothing stored, 0 is below the fallback version 1, so the flag starts on.
EventManager::EventManager()
    : socialNotifiable_(platform::PlayerPrefs::GetInt(kHighlightKey, 0) < socialEventVersion()) {}

void EventManager::SetSocialNotifiable(bool value) {
  socialNotifiable_ = value;
  if (value) return;
  platform::PlayerPrefs::SetInt(kHighlightKey, socialEventVersion());
  platform::PlayerPrefs::Save();
}

}  // namespace tilefall
