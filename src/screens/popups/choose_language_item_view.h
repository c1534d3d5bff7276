#pragma once
// One row of the language popup: the language's own name ("日本語"), its flag (the
// packed picture "Ensign/<flag>", or downloaded and cached when the entry names an
// address; the row template's picture while there is none), and
// a marker when it is the language in use. A tap makes it the language in use and
// posts LanguageChanged. Rows are recycled by the popup's list: each binding
// gives a row its language again.
#include <optional>
#include <string>

#include "platform/component.h"

namespace tilefall {

namespace platform {
class GameObject;
class UIButton;
class UILabel;
class UISprite;
}  // namespace platform

class ChooseLanguageItemView : public platform::Component {
 public:
  static constexpr const char* kPackedFlagFolder = "Ensign/";  // among the packed pictures
  static constexpr const char* kPictureFolder = "pictures/";
  static constexpr double kFlagDownloadTimeout = 15;

  // Takes the row's widgets: "Name", "Flag", "Selected", "Choose" and the row's
  // button; `layoutFile` and `rowPath` say in messages where the row comes from.
  void BindWidgets(const std::string& layoutFile, const std::string& rowPath);

  void InitUI(const std::string& currLanguage, const std::string& myLanguage, const std::string& url);
  void Refesh(const std::string& currLanguage);
  void LanguageSelected(bool isSelected);
  void ChooseLanguageClick();
  void DownloadIcon(const std::string& url);
  // Shows the picture of that name (packed, or "remote/…" once downloaded) in the
  // flag, whole; nothing when there is none.
  void UpdateFlagIcon(const std::optional<std::string>& texture);

  // Same language names, ignoring case.
  static bool SameLanguage(const std::string& a, const std::string& b);

  platform::UILabel* lbLanguage = nullptr;
  platform::GameObject* selected = nullptr;
  platform::GameObject* chooseLanuage = nullptr;
  platform::UIButton* btnChoose = nullptr;
  std::string language;
  platform::UISprite* flagIcon = nullptr;

 private:
  std::string flagUrl_;  // the flag this row waits for, so a recycled row ignores an old download
  std::string noFlag_;   // the template's picture, shown while the row has no flag
};

}  // namespace tilefall
