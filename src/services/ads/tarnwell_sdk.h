#pragma once
// What the further ad SDK offers the game: initialisation with an app key and a
// user id (it may throw), and its placements. Its events arrive as calls of the
// handlers of AdsTarnwell (ads_tarnwell.h).
#include <string>

namespace tilefall {

class TarnwellSdk {
 public:
  virtual ~TarnwellSdk() = default;
  virtual void Init(const std::string& appKey, const std::string& userId) = 0;
};

// The SDK where none is wired in: initialisation does nothing.
class IdleTarnwellSdk : public TarnwellSdk {
 public:
  void Init(const std::string&, const std::string&) override {}
};

}  // namespace tilefall
