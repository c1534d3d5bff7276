/*
 * Shows the first icons of a row and keeps the visible ones centred. ShowNumRecord() switches and
 * dims the icons, then Reposition() spaces those still active. SetVisible() works apart from this,
 * on the alpha of the row's own widget.
 */
#include "screens/runend/record_view.h"

#include "platform/game_object.h"
#include "platform/tween/tweens.h"
#include "platform/ui/widget.h"

namespace tilefall {
namespace {
constexpr float kEmptySlotAlpha = 0.35f;
}

void RecordView::ShowNumRecord(int num, bool hideInactive) {
  if (num < 0 || num > static_cast<int>(recordItem.size())) return;
  shown_ = num;
  for (int i = 0; i < static_cast<int>(recordItem.size()); ++i) {
    platform::GameObject* item = recordItem[i];
    if (!item) continue;
    const bool on = i < num;
    item->SetActive(on || !hideInactive);
    // Alpha goes back to 1 for a lit icon, since an earlier call may have dimmed it.
    if (auto* widget = item->GetComponent<platform::Widget>()) widget->SetAlpha(on ? 1.0f : kEmptySlotAlpha);
  }
  Reposition();
}

// The icons that show, centred as one row.
void RecordView::Reposition() {
  std::vector<platform::GameObject*> shown;
  for (auto* item : recordItem)
    if (item && item->activeSelf()) shown.push_back(item);
  // Three icons at spacing 150 start at -150 and land on -150, 0 and 150; two land on -75 and 75.
  const float first = -spacing * (static_cast<float>(shown.size()) - 1) / 2;
  for (size_t i = 0; i < shown.size(); ++i) {
    auto p = shown[i]->localPosition();
    shown[i]->SetLocalPosition({first + spacing * static_cast<float>(i), p.y, p.z});
  }
}

void RecordView::SetVisible(bool visible, float fadeDuration) {
  auto* widget = GetComponent<platform::Widget>();
  if (!widget) widget = gameObject().AddComponent<platform::Widget>();
  // An old fade left running would keep writing its own alpha over the new one.
  if (fade_.IsActive()) fade_.Kill();
  const float target = visible ? 1.0f : 0.0f;
  if (fadeDuration <= 0) {
    widget->SetAlpha(target);
    return;
  }
  fade_ = platform::Tweens::Float(widget->alpha(), target, fadeDuration, [widget](float a) { widget->SetAlpha(a); });
  fade_.BindTo(&gameObject());
}

}  // namespace tilefall
