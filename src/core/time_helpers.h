#pragma once
// Wall-clock helpers.
#include <cstdint>
#include <functional>
#include <string>

namespace tilefall {

// Whole seconds since 1970-01-01 00:00 UTC, as a 32-bit integer.
int32_t SecondsSinceEpoch();
// Replaces the wall clock behind SecondsSinceEpoch (tests); an empty function
// restores the real clock. Engine::ResetWorld restores it too.
void SetSecondsSinceEpochSource(std::function<int32_t()> source);

// "HH:MM:SS", each part at least two digits ("100:05:09" past 99 hours); negative
// durations read as zero.
std::string FormatHHMMSS(int64_t seconds);

}  // namespace tilefall
