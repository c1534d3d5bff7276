#pragma once
// Tiny hand-made layouts for the gallery's rules about drawn text: the layout is
// built in a world and its labels are measured as the survey measures them (the
// label painter's own measurement), each placed in a 540 x 960 window one under
// the other at the design screen's scale (half a unit a pixel).
#include <memory>
#include <string>

#include "gallery/label_extent.h"
#include "hand_made_case.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_label.h"
#include "support/ui_fixture.h"

namespace tilefall::gallery::testing {

class HandMadeLayoutTest : public tilefall::testing::UITest {
 protected:
  static constexpr float kPixelsPerUnit = 0.5f;

  void SetUp() override {
    UITest::SetUp();
    extents_ = std::make_unique<LabelExtents>();  // once the packed fonts are found
  }

  // The drawn case of a layout's labels; an empty case when the layout is refused.
  DrawnCase Build(const char* layout) {
    platform::Layout* built = platform::Layout::LoadText(layout, "layouts/hand_made.json", *ui_, handlers_);
    std::vector<ShownWidget> widgets;
    if (built) Add(built->gameObject(), "", widgets);
    return WindowCase(std::move(widgets));
  }

 private:
  void Add(const platform::GameObject& object, const std::string& parent, std::vector<ShownWidget>& widgets) {
    const std::string path = parent.empty() ? object.name() : parent + "/" + object.name();
    if (const auto* label = object.GetComponent<platform::UILabel>()) {
      const int top = 10 + 100 * static_cast<int>(widgets.size());
      ShownWidget widget = Label(path,
                                 {10, top, static_cast<int>(label->width() * kPixelsPerUnit),
                                  static_cast<int>(label->height() * kPixelsPerUnit)},
                                 label->text());
      widget.label->font = extents_->FontOf(*label);
      widget.label->wrap = label->wrap();
      widget.label->shrinkToFit = label->shrinkToFit();
      widget.label->drawn = extents_->Drawn(*label, kPixelsPerUnit, {1, 1});
      widgets.push_back(std::move(widget));
    }
    for (const auto& child : object.children()) Add(*child, path, widgets);
  }

  platform::HandlerTable handlers_;
  std::unique_ptr<LabelExtents> extents_;
};

}  // namespace tilefall::gallery::testing
