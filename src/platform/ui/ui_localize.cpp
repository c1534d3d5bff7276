/*
 * Looks up the key's text and writes it to the label on enabling, on a key change while active,
 * and on each notice from Localization.
 */
#include "platform/ui/ui_localize.h"

#include "platform/game_object.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_label.h"

namespace tilefall::platform {

void UILocalize::SetKey(std::string key) {
  key_ = std::move(key);
  // While inactive only the key is stored; OnEnable applies it later.
  if (isActiveAndEnabled()) Apply();
}

void UILocalize::OnEnable() {
  Apply();
  if (listener_ == 0) listener_ = Localization::AddChangeListener([this] { Apply(); });
}

void UILocalize::OnDisable() {
  Localization::RemoveChangeListener(listener_);
  listener_ = 0;
}

void UILocalize::Apply() {
  if (key_.empty()) return;
  if (auto* label = GetComponent<UILabel>()) label->SetText(Localization::Get(key_));
}

}  // namespace tilefall::platform
