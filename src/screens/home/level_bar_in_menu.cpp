/*
 * Turns the profile's total experience into a level number and a bar fill between 0 and 1. Both
 * messages end in Refresh: a change of user data at once, an experience gain only after a tween
 * has counted it up. Subscriptions are held only between OnEnable and OnDisable, and the Refresh
 * in OnEnable catches up on what was missed.
 */
#include "screens/home/level_bar_in_menu.h"

#include <algorithm>

#include "core/game_manager.h"
#include "core/levels/config_user_level.h"
#include "core/messaging/message_bus.h"
#include "platform/debug.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui_animator.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_progress_bar.h"
#include "profile/profile_helper.h"

namespace tilefall {

void LevelBarInMenu::OnEnable() {
  MessageBus& bus = MessageBus::Instance();
  bus.Subscribe(MessageBusType::ExpIncreased, MessageHandler(this, &LevelBarInMenu::OnExpIncreased));
  bus.Subscribe(MessageBusType::UserDataChanged, MessageHandler(this, &LevelBarInMenu::OnUserDataChanged));
  Refresh();
}

void LevelBarInMenu::OnDisable() {
  if (!MessageBus::IsInstanceValid()) return;
  MessageBus& bus = MessageBus::Instance();
  bus.Unsubscribe(MessageBusType::ExpIncreased, MessageHandler(this, &LevelBarInMenu::OnExpIncreased));
  bus.Unsubscribe(MessageBusType::UserDataChanged, MessageHandler(this, &LevelBarInMenu::OnUserDataChanged));
}

void LevelBarInMenu::Refresh() {
  const ProfileHelper& profile = ProfileHelper::Instance();
  const int32_t level = profile.Level();
  const ConfigUserLevel* table = GameManager::Instance().LevelTable();
  const ConfigUserLevelItem* row = table ? table->GetConfigUserByLevel(level) : nullptr;
  if (!row) {
    Debug::LogWarning("Level table has no row for level " + std::to_string(level) + "; level bar unchanged");
    return;
  }
  float fill = 0;
  // A row that needs nothing keeps the bar empty and avoids a division by zero.
  if (row->ExpNeedtoNextLevel > 0) {
    // EXPInTotal is subtracted as the level's starting point: with 250 in total, 200 there and 100
    // needed, the bar is half full.
    const double part = static_cast<double>(profile.TotalExp()) - row->EXPInTotal;
    fill = static_cast<float>(std::clamp(part / row->ExpNeedtoNextLevel, 0.0, 1.0));
  }
  shownProgress_ = fill;
  shownLevel_ = std::to_string(level);
  if (lvProgress) lvProgress->SetValue(fill);
  if (lblLevel) lblLevel->SetText(shownLevel_);
}

void LevelBarInMenu::OnExpIncreased(const Message& message) {
  const int32_t* gained = message.DataAs<int32_t>();
  const int32_t n = gained ? *gained : 0;
  if (animPlusExp) animPlusExp->SetTrigger("default");
  count_.Kill();  // a newer gain takes over the count
  countedExp_ = 0;
  // A gain of zero, also assumed when the message carries no number, is delayed by 0.5 s; any
  // other starts counting at once.
  count_ = platform::Tweens::Int(0, n, kCountSeconds, [this](int32_t value) { countedExp_ = value; })
               .SetDelay(n != 0 ? 0.0f : kCountSeconds)
               .BindTo(&gameObject())
               .OnComplete([this] {
                 if (animPlusExp) animPlusExp->SetTrigger("PlayAnim");
                 Refresh();
               });
}

void LevelBarInMenu::OnUserDataChanged(const Message&) { Refresh(); }

}  // namespace tilefall
