/*
 * Builds the message box's content, with each constructor fixing the style that decides which
 * buttons can appear.
 */
#include "screens/popups/message_box_data_model.h"

#include "platform/ui/localization.h"

namespace tilefall {

// In each initializer the name in parentheses is the parameter, which hides the member of the same
// name.
MessageBoxDataModel::MessageBoxDataModel(std::string message, std::string yesText, std::function<void()> yesAction,
                                         std::string noText, std::function<void()> noAction)
    : message(std::move(message)),
      messageYes(std::move(yesText)),
      OnYesButtonClicked(std::move(yesAction)),
      messageNo(std::move(noText)),
      OnNoButtonClicked(std::move(noAction)),
      style(PopUpStyle::YES_NO) {}

// Delegates to the three-argument constructor, so the style is OK here too.
MessageBoxDataModel::MessageBoxDataModel(std::string message, std::function<void()> okAction)
    : MessageBoxDataModel(std::move(message), platform::Localization::Get(kOkKey), std::move(okAction)) {}

MessageBoxDataModel::MessageBoxDataModel(std::string message, std::string okText, std::function<void()> okAction)
    : message(std::move(message)),
      messageYes(std::move(okText)),
      OnYesButtonClicked(std::move(okAction)),
      style(PopUpStyle::OK) {}

}  // namespace tilefall
