/*
 * Fills a scrolling list with the languages named in the game configuration and closes once one is
 * chosen. A tap goes from the layout's handler to the row, which sets the language and posts
 * LanguageChanged; the popup hears that message, moves the marker, stores the name and closes
 * itself. It listens only between being shown and being hidden or destroyed. The offered
 * languages, the current one and the fonts are shared with the row binding, so they must be ready
 * before the list gets its item count.
 */
#include "screens/popups/choose_language_pop_up.h"

#include <string>
#include <string_view>

#include "core/config/game_consts.h"
#include "core/game_manager.h"
#include "core/messaging/message_bus.h"
#include "core/navigation/scene_manager.h"
#include "core/navigation/scenes.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/player_prefs.h"
#include "platform/render/font_table.h"
#include "platform/scene.h"
#include "platform/ui/layout.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_scroll_list.h"
#include "platform/ui/widget.h"
#include "platform/ui/widget_binding.h"
#include "screens/popups/choose_language_item_view.h"
#include "screens/popups/unbuilt_popup_closer.h"
#include "screens/scene_roots.h"
#include "services/analytics/analytics_helper.h"

namespace tilefall {
namespace {

constexpr std::string_view kLanguages = "Panel/Languages";
// Every widget of the language popup's layout that the popup drives.
constexpr platform::WidgetPath kWidgets[] = {{"Dim"}, {"Panel"}, {kLanguages}};

}  // namespace

ChooseLanguagePopUp::ChooseLanguagePopUp() = default;
ChooseLanguagePopUp::~ChooseLanguagePopUp() = default;

void ChooseLanguagePopUp::BuildScene(platform::Scene& scene) {
  // A camera of its own, as every popup: the layout's units are the UI root's.
  platform::GameObject* root = BuildPopupRoot(scene, GetSceneName(Scenes::Language)).root;
  // Added before the layout loads, because the handler table passed to the loader calls back into
  // this component.
  auto* popup = root->AddComponent<ChooseLanguagePopUp>();
  platform::Layout* layout = platform::Layout::Load(kLayoutName, *root, popup->Handlers());
  if (!layout || !popup->Bind(*layout)) root->AddComponent<UnbuiltPopupCloser>(*popup);
}

platform::HandlerTable ChooseLanguagePopUp::Handlers() {
  platform::HandlerTable handlers;
  handlers.OnClick("ClosePopUp", [this] { ClosePopUp(); });
  handlers.OnItemClick("ChooseLanguageClick", [this](int32_t index) {
    // The index is the item's place in the list, not a row object's; a tap on an item with no live
    // row does nothing.
    if (ChooseLanguageItemView* row = RowOf(index)) row->ChooseLanguageClick();
  });
  return handlers;
}

bool ChooseLanguagePopUp::Bind(const platform::Layout& layout) {
  const platform::WidgetBinding widgets(layout, kWidgets);
  contan = widgets.Get<platform::UIScrollList>(kLanguages);
  // The list is the one widget the popup cannot do without: false here makes BuildScene attach the
  // closer.
  if (!contan) return false;
  layoutFile_ = layout.file();
  dim_ = widgets.Object("Dim");
  panel_ = widgets.Object("Panel");
  contan->onBind = [this](int32_t index, platform::GameObject& row) { BindRow(index, row); };
  return true;
}

void ChooseLanguagePopUp::OnEnable() { PlayPopupShowWhenPrepared(gameObject(), dim_, panel_); }

void ChooseLanguagePopUp::OnShown() {
  closing_ = false;
  Subscribe(true);
  Init();
}

void ChooseLanguagePopUp::OnHidden() { Subscribe(false); }

void ChooseLanguagePopUp::OnDestroy() { Subscribe(false); }

// Calls that change nothing return at once, so hiding and then destroying the popup unsubscribes a
// single time.
void ChooseLanguagePopUp::Subscribe(bool subscribe) {
  if (subscribe == subscribed_) return;
  // At shutdown the bus may go first; then the flag alone is cleared and Instance() is not called.
  if (!subscribe && !MessageBus::IsInstanceValid()) {
    subscribed_ = false;
    return;
  }
  const MessageHandler handler(this, &ChooseLanguagePopUp::OnLanguageChanged);
  if (subscribe) {
    MessageBus::Instance().Subscribe(MessageBusType::LanguageChanged, handler);
  } else {
    MessageBus::Instance().Unsubscribe(MessageBusType::LanguageChanged, handler);
  }
  subscribed_ = subscribe;
}

void ChooseLanguagePopUp::Init() {
  current_ = platform::Localization::language();
  fonts_ = std::make_unique<platform::FontTable>(platform::FontTable::Load());
  offered_.clear();
  for (const std::string& entry : GameManager::Instance().GameConfigs().localizeConfig) {
    const auto hash = entry.find('#');
    if (hash == std::string::npos) continue;  // fewer than two parts
    const auto end = entry.find('#', hash + 1);
    // Takes the text between the first and second '#', or all the rest when there is no second.
    // "French#fr#x" has them at 6 and 9, so the flag is substr(7, 2), "fr", and "x" is dropped.
    offered_.emplace_back(entry.substr(0, hash), entry.substr(hash + 1, end == std::string::npos ? end : end - hash - 1));
  }
  if (!contan) return;  // not built (logged, naming the layout): it closes at its first frame
  contan->SetItemCount(static_cast<int32_t>(offered_.size()));  // binds every live row anew
  ShowCurrentRow();
}

void ChooseLanguagePopUp::ShowCurrentRow() {
  int32_t index = -1;
  // No break, so of two entries with the same name the later one is scrolled to. A current
  // language that is not offered leaves -1, and the scroll position stays untouched.
  for (size_t i = 0; i < offered_.size(); ++i)
    if (ChooseLanguageItemView::SameLanguage(current_, offered_[i].first)) index = static_cast<int32_t>(i);
  const auto* view = contan->gameObject().GetComponent<platform::Widget>();
  const float pitch = contan->itemSize().y + contan->spacing();
  if (index < 0 || !view || pitch <= 0) return;
  // The list opens at its top unless the language in use is below what shows
  // there; then that row is brought to the middle.
  const auto shown = static_cast<int32_t>((view->height() - contan->padding()) / pitch);
  contan->SetScrollPosition(0);
  if (index >= shown) contan->ScrollToItem(index - shown / 2);
}

void ChooseLanguagePopUp::BindRow(int32_t index, platform::GameObject& row) {
  if (index < 0 || static_cast<size_t>(index) >= offered_.size()) return;
  auto* view = row.GetComponent<ChooseLanguageItemView>();
  // A row object gets its view on its first binding and keeps it when recycled, so listLanguage
  // holds each view once.
  if (!view) {
    view = row.AddComponent<ChooseLanguageItemView>();
    view->BindWidgets(layoutFile_, std::string(kLanguages) + " row");
    listLanguage.push_back(view);
  }
  const auto& [language, flag] = offered_[static_cast<size_t>(index)];
  view->InitUI(current_, language, flag);
  // Each name in the font of its own language, whichever language the popup is in.
  if (view->lbLanguage && fonts_) view->lbLanguage->SetFontName(fonts_->ForLanguage(language));
}

ChooseLanguageItemView* ChooseLanguagePopUp::RowOf(int32_t index) const {
  platform::GameObject* row = contan ? contan->ItemObject(index) : nullptr;
  return row ? row->GetComponent<ChooseLanguageItemView>() : nullptr;
}

void ChooseLanguagePopUp::SelectLanguageController(const std::string& currLanguage) {
  // Kept as well as passed on: rows bound later, while scrolling, take their marker from current_.
  current_ = currLanguage;
  for (ChooseLanguageItemView* row : listLanguage) row->Refesh(currLanguage);
}

// Runs for any LanguageChanged posted while the popup is shown, not just for a tap on its own
// rows; each one is stored and closes the popup.
void ChooseLanguagePopUp::OnLanguageChanged(const Message& msg) {
  const auto* name = msg.DataAs<std::string>();
  if (!name) {
    Debug::LogWarning("LanguageChanged without a language name; the popup stays as it is");
    return;
  }
  SelectLanguageController(*name);
  platform::PlayerPrefs::SetString(GameConsts::CACHE_LANGUAGE, *name);
  platform::PlayerPrefs::Save();
  AnalyticsHelper::Instance().LogClickItem("Change language " + *name);
  // The choice is made: the popup goes, once the choice is kept.
  ClosePopUp();
}

void ChooseLanguagePopUp::ClosePopUp() {
  if (closing_) return;  // two taps in one frame close it once, not the screen below too
  // Set before the scene is closed and cleared only in OnShown, so further calls do nothing until
  // the popup is shown again.
  closing_ = true;
  SceneManager::Instance().CloseScene();
}

}  // namespace tilefall
