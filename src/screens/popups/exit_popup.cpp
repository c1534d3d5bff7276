/*
 * Asks before quitting: Exit saves and ends the application, while Stay closes through CloseOnce,
 * and both respect closing_.
 */
#include "screens/popups/exit_popup.h"

#include "platform/application.h"
#include "platform/debug.h"
#include "platform/player_prefs.h"
#include "profile/profile_helper.h"

namespace tilefall {

bool ExitPopup::Build() {
  platform::HandlerTable handlers;
  handlers.OnClick("Exit", [this] { Exit(); }).OnClick("Stay", [this] { Stay(); });
  return LoadLayout(kLayout, handlers);
}

void ExitPopup::Exit() {
  if (closing_) return;
  // Set directly because the popup itself is not closed here; a later Stay then does nothing.
  closing_ = true;
  // A failed push is logged and does not stop the exit.
  if (ProfileHelper::IsInstanceValid() && ProfileHelper::Instance().RawUserData() &&
      !ProfileHelper::Instance().PushUserData())
    Debug::LogError("Exit: the profile could not be saved");
  platform::PlayerPrefs::Save();
  platform::Application::Quit();
}

void ExitPopup::Stay() { CloseOnce(); }

}  // namespace tilefall
