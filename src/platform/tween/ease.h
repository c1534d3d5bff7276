#pragma once
// Easing curves shared by value tweens and widget tweeners: they map the linear
// progress t in 0..1 to the eased progress, with 0 -> 0 and 1 -> 1 exactly.
namespace tilefall::platform {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

inline double EaseProgress(Ease ease, double t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return t * (2 - t);
    case Ease::InOutQuad:
      return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
  }
  return t;
}

// Interpolation that lands exactly on both ends (a + (b - a) * 1 may miss b by a rounding step).
inline float LerpExact(float from, float to, double t) {
  if (t <= 0) return from;
  if (t >= 1) return to;
  return static_cast<float>(from + (static_cast<double>(to) - from) * t);
}

}  // namespace tilefall::platform
