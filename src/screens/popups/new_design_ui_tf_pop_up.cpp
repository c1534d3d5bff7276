/*
 * Fills a swipeable list with the survey's pages, keeps the dots in step with the centred page and
 * logs the answer tapped. Build loads the layout, collects the dots, sets up the list and centres
 * page 0. The three answer buttons share Answer, while the close button goes straight to CloseOnce
 * and logs nothing.
 */
#include "screens/popups/new_design_ui_tf_pop_up.h"

#include <array>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/game_object.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_scroll_list.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_toggle.h"
#include "platform/ui/widget_binding.h"
#include "services/analytics/analytics_helper.h"

namespace tilefall {
namespace {
constexpr std::array<const char*, NewDesignUITfPopUp::kPages> kPagePictures = {"stars/star_full", "icons/icon_songs",
                                                                               "icons/icon_heart"};
// One dot per page, named by the page's number.
constexpr std::string_view kDotPaths[] = {"Panel/Dots/0", "Panel/Dots/1", "Panel/Dots/2"};
// Every widget of the survey's layout that the popup drives.
constexpr platform::WidgetPath kWidgets[] = {{"Panel/Pages"}, {kDotPaths[0]}, {kDotPaths[1]}, {kDotPaths[2]}};
// A change of kPages without a matching change of the dot paths stops the build here.
static_assert(std::size(kDotPaths) == NewDesignUITfPopUp::kPages);
}  // namespace

bool NewDesignUITfPopUp::Build() {
  platform::HandlerTable handlers;
  handlers.OnClick("YesTap", [this] { YesTap(); })
      .OnClick("SosoTap", [this] { SosoTap(); })
      .OnClick("NoTap", [this] { NoTap(); })
      .OnClick("ClosePopUp", [this] { ClosePopUp(); })
      .OnPageChanged("OnPageCentered", [this](int32_t page) { OnPageCentered(page); });
  if (!LoadLayout(kLayout, handlers)) return false;
  const platform::WidgetBinding widgets(*layout_, kWidgets);
  pages = widgets.Get<platform::UIScrollList>("Panel/Pages");
  for (std::string_view path : kDotPaths) {
    auto* dot = widgets.Get<platform::UIToggle>(path);
    if (!dot) return false;
    // The dots are added in path order, so a dot's position in listToggle is its page number.
    listToggle.push_back(dot);
  }
  if (!pages) return false;
  pages->onBind = [](int32_t index, platform::GameObject& item) {
    // The page's object is named by its number, as the dots are.
    item.SetName(std::to_string(index));
    if (auto* picture = item.FindChild("Picture")) {
      // The remainder keeps the lookup inside the array: index 4 would take picture 1.
      if (auto* sprite = picture->GetComponent<platform::UISprite>())
        sprite->SetSpriteName(kPagePictures[static_cast<size_t>(index) % kPagePictures.size()]);
    }
  };
  // The count is set after onBind, so the binder is in place for any item the list makes from here
  // on.
  pages->SetItemCount(kPages);
  OnPageCentered(0);
  return true;
}

void NewDesignUITfPopUp::OnPageCentered(int page) {
  // A page without a dot is ignored. Only the centred page's dot is switched on here; no other dot
  // is switched off by this method.
  if (page < 0 || page >= static_cast<int>(listToggle.size())) return;
  if (!listToggle[page]->isOn()) listToggle[page]->SetIsOn(true);
}

void NewDesignUITfPopUp::Answer(const char* survey) {
  // Checked before logging, so a second tap on an answer does not report the survey twice.
  if (closing_) return;
  AnalyticsHelper::Instance().LogSurvey(survey);
  CloseOnce();
}

void NewDesignUITfPopUp::YesTap() { Answer("YES"); }
void NewDesignUITfPopUp::SosoTap() { Answer("SOSO"); }
void NewDesignUITfPopUp::NoTap() { Answer("NO"); }

}  // namespace tilefall
