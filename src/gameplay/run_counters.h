#pragma once
// Counters shared by the run, the continue offer and the result screen.
namespace tilefall {

class Static {
 public:
  // Continue offers shown in the current run.
  static inline int countPSContinuePopup = 0;
};

}  // namespace tilefall
