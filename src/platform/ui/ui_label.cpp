/*
 * Works out the drawn alignment afresh on each call, leaving the stored one untouched.
 */
#include "platform/ui/ui_label.h"

#include "platform/ui/localization.h"

namespace tilefall::platform {

UILabel::Alignment UILabel::alignment() const {
  // Centre has no side to swap.
  if (!Localization::rightToLeft() || alignment_ == Alignment::Center) return alignment_;
  return alignment_ == Alignment::Left ? Alignment::Right : Alignment::Left;
}

}  // namespace tilefall::platform
