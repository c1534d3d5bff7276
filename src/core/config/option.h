#pragma once
// The graphics option, kept in the preferences store under "HDGraphicOn".
namespace tilefall {

class Option {
 public:
  static constexpr const char* kHDGraphicOnKey = "HDGraphicOn";

  // True when the stored integer is 1 (absent reads as 0).
  bool HDGraphicOn() const;
  // Stores 1 or 0 and saves the preferences at once.
  void SetHDGraphicOn(bool on);
};

}  // namespace tilefall
