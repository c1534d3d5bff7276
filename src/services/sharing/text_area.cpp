#include "services/sharing/text_area.h"

#include "platform/game_object.h"
#include "platform/set_shown.h"

namespace tilefall {

void TextArea::Start() {
  animator = gameObject().GetComponent<platform::UIAnimator>();
  if (animator) {
    // The end of the show animation hides the label again.
    animator->onClipFinished.push_back([this](const std::string& clip) {
      if (clip == kShowClip) OnShowCompelete();
    });
  }
  Hide();
}

void TextArea::Show(const std::string& text) {
  if (!lable) return;
  lable->SetText(text);
  lable->gameObject().SetActive(true);
  if (animator) animator->Play(kShowClip);  // from its start
}

void TextArea::Hide() {
  platform::SetShown(lable, false);
}

}  // namespace tilefall
