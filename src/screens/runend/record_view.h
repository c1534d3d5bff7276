#pragma once
// A row of icons (stars) laid out centred in a row: ShowNumRecord(n) shows the
// first n and hides the rest; SetVisible fades the whole row in or out.
#include <vector>

#include "platform/component.h"
#include "platform/tween/tween.h"

namespace tilefall {

namespace platform {
class GameObject;
}

class RecordView : public platform::Component {
 public:
  std::vector<platform::GameObject*> recordItem;
  float spacing = 150;  // from one icon's centre to the next

  // Nothing changes when `num` exceeds the icons. `hideInactive` false leaves the
  // icons past `num` shown (dimmed), as empty slots.
  void ShowNumRecord(int num, bool hideInactive = true);
  // Fades the row's alpha to 1 or 0 over `fadeDuration` seconds (0: at once).
  void SetVisible(bool visible, float fadeDuration);

  int shownCount() const { return shown_; }

 private:
  void Reposition();

  int shown_ = 0;
  platform::Tween fade_;
};

}  // namespace tilefall
