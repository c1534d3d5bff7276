#pragma once
// The language popup ("Language"): one row per language the configuration offers
// (entries "Language#flag"), each by its own name, the language in use marked. A
// tap on a row makes its language current (the labels on screen follow), and the
// LanguageChanged message that follows marks the row, keeps the choice under
// "cache_language", reports it to analytics and closes the popup.
//
// Its widgets come from the layout "language_popup": the rows are the list
// "Panel/Languages" (its item is the row template), the close button calls
// "ClosePopUp", a row calls "ChooseLanguageClick".
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/messaging/message.h"
#include "platform/screen_stack/screen_controller.h"
#include "platform/ui/handler_table.h"

namespace tilefall {

class ChooseLanguageItemView;

namespace platform {
class FontTable;
class GameObject;
class Layout;
class Scene;
class UIScrollList;
}  // namespace platform

class ChooseLanguagePopUp : public platform::ScreenController {
 public:
  static constexpr const char* kLayoutName = "language_popup";

  ChooseLanguagePopUp();
  ~ChooseLanguagePopUp() override;

  // Builds the popup scene; register it under the scene name "Language".
  static void BuildScene(platform::Scene& scene);
  platform::HandlerTable Handlers();
  // Takes the list from a built layout; false (logged) when it is missing.
  bool Bind(const platform::Layout& layout);

  void OnShown() override;
  // Not drawn until its texts are rasterised (a few frames in a window), then it opens
  // as the other popups do.
  void OnEnable() override;
  void OnHidden() override;

  void Init();
  void OnLanguageChanged(const Message& msg);
  void SelectLanguageController(const std::string& currLanguage);
  void ClosePopUp();

  // The row showing the language at `index` of the offered ones, when it is alive.
  ChooseLanguageItemView* RowOf(int32_t index) const;
  // The offered languages with their flags, in the configuration's order.
  const std::vector<std::pair<std::string, std::string>>& offered() const { return offered_; }

  // Every row made so far (the list makes them once and recycles them).
  std::vector<ChooseLanguageItemView*> listLanguage;
  // The container of the rows; its item is the row template.
  platform::UIScrollList* contan = nullptr;

 protected:
  void OnDestroy() override;

 private:
  void BindRow(int32_t index, platform::GameObject& row);
  // Scrolls the list so that the row of the language in use shows.
  void ShowCurrentRow();
  void Subscribe(bool subscribe);

  std::vector<std::pair<std::string, std::string>> offered_;
  std::string current_;
  bool subscribed_ = false;
  bool closing_ = false;
  std::unique_ptr<platform::FontTable> fonts_;  // read as the popup opens: each row's font
  std::string layoutFile_;  // named in messages about a row
  platform::GameObject* dim_ = nullptr;
  platform::GameObject* panel_ = nullptr;
};

}  // namespace tilefall
