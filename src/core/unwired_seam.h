#pragma once
// What a lower layer does when a seam the composition root should have filled is
// still empty at the moment it is needed: it logs an error naming the seam (once
// per seam and world) and takes its safe way out, never a silent guess.
#include <string_view>

namespace tilefall {

void ReportUnwiredSeam(std::string_view seamName);

// Whether `seam` is filled; when it is not, reports it (as above) and answers false.
template <typename F>
bool SeamWired(const F& seam, std::string_view seamName) {
  if (seam) return true;
  ReportUnwiredSeam(seamName);
  return false;
}

}  // namespace tilefall
