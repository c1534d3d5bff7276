/*
 * Reads the screen size from the camera and passes on resolution requests: each accepted one is
 * recorded, then given to the camera, then told to the listener.
 */
#include "platform/screen.h"

#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/singleton.h"

namespace tilefall::platform {
namespace {

// The last request; a world reset forgets it.
Resolution& Requested() {
  static WorldScoped<Resolution> requested;
  return requested.get();
}

std::function<void(const Resolution&)> g_listener;

}  // namespace

int Screen::width() { return Camera::screenWidth(); }
int Screen::height() { return Camera::screenHeight(); }

void Screen::SetResolution(int width, int height, bool fullScreen) {
  // Checked before anything changes, so 0x600 leaves the last request and the camera's size as
  // they were.
  if (width < 1 || height < 1) {
    Debug::LogError("Screen resolution refused: " + std::to_string(width) + "x" + std::to_string(height));
    return;
  }
  Requested() = Resolution{width, height, fullScreen};
  Camera::SetScreenSize(width, height);
  if (g_listener) g_listener(Requested());
}

const Resolution& Screen::requestedResolution() { return Requested(); }

void Screen::SetResolutionListener(std::function<void(const Resolution&)> listener) { g_listener = std::move(listener); }

// Clears only the record; the camera's size and the listener stay.
void Screen::Reset() { Requested() = Resolution{}; }

}  // namespace tilefall::platform
