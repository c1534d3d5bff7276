#pragma once
// Holder of the main menu's highlight flag for a new social event. The flag is
// remembered per configuration version: once the player has seen the event
// (flag set to false), it stays off until the configuration raises
// `socialEventVersion`.
#include <cstdint>
#include <functional>

#include "platform/seams.h"
#include "platform/singleton.h"

namespace tilefall {

class EventManager : public platform::Singleton<EventManager> {
 public:
  static constexpr const char* kHighlightKey = "MPHightlight";

  // Reads the flag: on when the stored version is below the configuration's.
  EventManager();

  bool SocialNotifiable() const { return socialNotifiable_; }
  // false: stores the current `socialEventVersion` and saves the preferences at
  // once; true: only the in-memory flag changes.
  void SetSocialNotifiable(bool value);

  // The configuration's `socialEventVersion`; 1 while its seam is unset.
  static int32_t socialEventVersion();

  // Filled by the composition root and tests; a world reset empties them.
  struct Seams {
    std::function<int32_t()> socialEventVersion;  // the configuration's socialEventVersion
    TILEFALL_SEAMS(EventManager, socialEventVersion)
  };
  static Seams& GetSeams();

 private:
  bool socialNotifiable_ = false;
};

}  // namespace tilefall
