/*
 * Holds injected touches until the input stage, where each delivery replaces the previous frame's
 * touches, so a touch is visible for one frame.
 */
#include "gameplay/play_input.h"

namespace tilefall {

PlayInput::PlayInput() {
  current_.reserve(16);
  pending_.reserve(16);
  hook_ = platform::Engine::Instance().AddHook(platform::FrameStage::Input, [this] { Deliver(); });
}

PlayInput::~PlayInput() { platform::Engine::Instance().RemoveHook(hook_); }

void PlayInput::Deliver() {
  current_.clear();
  current_.insert(current_.end(), pending_.begin(), pending_.end());
  pending_.clear();
}

}  // namespace tilefall
