/*
 * Binds tables of declared widget paths to small layouts loaded from JSON text, and checks both
 * the lookups and the errors logged. Building a WidgetBinding resolves its table against the
 * layout: a required path that is absent is logged then and listed in missing(), and later lookups
 * of it just return null. Below makes a further binding for the parts under one declared widget.
 * Where a test opens its LogCapture matters, because it decides which step's errors are counted.
 */
#include "platform/ui/widget_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/ui/handler_table.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_label.h"
#include "support/ui_fixture.h"

namespace tilefall {
namespace {

using namespace platform;

// Paths leave out the root's own name: the "Yes" button is "Buttons/Yes", not "Panel/Buttons/Yes".
constexpr const char* kPanel = R"({"name": "Panel", "children": [
  {"name": "Title", "kind": "label", "text": "Hello"},
  {"name": "Buttons", "children": [{"name": "Yes"}, {"name": "No"}]}
]})";

// The panel without its "No" button.
constexpr const char* kPanelWithoutNo = R"({"name": "Panel", "children": [
  {"name": "Title", "kind": "label", "text": "Hello"},
  {"name": "Buttons", "children": [{"name": "Yes"}]}
]})";

// "Buttons/Maybe" is in neither panel. Being optional, it gives null without an error or an entry
// in missing().
constexpr WidgetPath kWidgets[] = {{"Title"}, {"Buttons/Yes"}, {"Buttons/No"}, {"Buttons/Maybe", kOptionalWidget}};

// Lines of other levels are ignored, so the tests hold only the errors to an exact count. The
// texts are copied and outlive a Clear of the log.
std::vector<std::string> Errors(const LogCapture& log) {
  std::vector<std::string> errors;
  for (const LogLine& line : log.Lines())
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  return errors;
}

class WidgetBindingTest : public testing::UITest {
 protected:
  Layout& Load(const char* text) {
    // The content comes from the text argument; the path serves here as the name that the expected
    // error messages quote.
    Layout* layout = Layout::LoadText(text, "layouts/panel.json", *ui_, HandlerTable{});
    EXPECT_NE(layout, nullptr);
    return *layout;
  }
};

TEST_F(WidgetBindingTest, APackedLayoutWithEveryDeclaredPathBindsWithoutAWord) {
  Layout& layout = Load(kPanel);
  LogCapture log;
  const WidgetBinding widgets(layout, kWidgets);
  EXPECT_TRUE(Errors(log).empty()) << ::testing::PrintToString(Errors(log));
  EXPECT_TRUE(widgets.missing().empty());
  // This has to be an assertion that stops the test, because the next line dereferences the
  // result.
  ASSERT_NE(widgets.Get<UILabel>("Title"), nullptr);
  EXPECT_EQ(widgets.Get<UILabel>("Title")->text(), "Hello");
  EXPECT_EQ(widgets.Object("Buttons/No"), layout.Find("Buttons/No"));
  EXPECT_EQ(widgets.Object("Buttons/Maybe"), nullptr);  // optional, and not there
}

TEST_F(WidgetBindingTest, ALayoutLackingADeclaredPathIsOneErrorNamingLayoutAndPath) {
  Layout& layout = Load(kPanelWithoutNo);
  LogCapture log;
  const WidgetBinding widgets(layout, kWidgets);
  const auto errors = Errors(log);
  ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
  EXPECT_EQ(errors[0], "Layout \"layouts/panel.json\" has no widget at \"Buttons/No\", which its screen binds");
  EXPECT_EQ(widgets.missing(), std::vector<std::string>{"Buttons/No"});
  // The controller gets a null it already handles, and asking again says nothing more.
  log.Clear();
  EXPECT_EQ(widgets.Object("Buttons/No"), nullptr);
  EXPECT_NE(widgets.Object("Buttons/Yes"), nullptr);
  EXPECT_TRUE(Errors(log).empty());
}

TEST_F(WidgetBindingTest, APathTheTableDoesNotDeclareIsAnErrorEvenWhenTheLayoutHasIt) {
  Layout& layout = Load(kPanel);
  // Built before the capture opens, so the log below holds only what the lookup itself reports.
  const WidgetBinding widgets(layout, kWidgets);
  LogCapture log;
  // The layout does have "Buttons", as the parent of declared widgets, but a lookup goes by the
  // declared table and not by searching the tree.
  EXPECT_EQ(widgets.Object("Buttons"), nullptr);
  EXPECT_EQ(Errors(log), std::vector<std::string>{
                             "The screen of layout \"layouts/panel.json\" binds \"Buttons\", which it does not declare"});
}

TEST_F(WidgetBindingTest, PartsBelowADeclaredWidgetAreNamedByTheirWholePath) {
  Layout& layout = Load(kPanelWithoutNo);
  constexpr WidgetPath kOuter[] = {{"Buttons"}, {"Missing"}};
  constexpr WidgetPath kParts[] = {{"Yes"}, {"No"}};
  LogCapture log;
  const WidgetBinding widgets(layout, kOuter);
  // The paths in kParts are relative to "Buttons". Reports join the two, so the absent "No" is
  // listed as "Buttons/No".
  const WidgetBinding buttons = widgets.Below("Buttons", kParts);
  EXPECT_NE(buttons.Object("Yes"), nullptr);
  EXPECT_EQ(buttons.missing(), std::vector<std::string>{"Buttons/No"});
  // Below a widget that is already reported missing: nulls, no second error.
  const WidgetBinding absent = widgets.Below("Missing", kParts);
  EXPECT_EQ(absent.Object("Yes"), nullptr);
  // The order follows construction: the outer binding reports "Missing" first, then Below reports
  // "Buttons/No". The binding below "Missing" adds nothing, though neither of its parts exists.
  EXPECT_EQ(Errors(log), (std::vector<std::string>{
                             "Layout \"layouts/panel.json\" has no widget at \"Missing\", which its screen binds",
                             "Layout \"layouts/panel.json\" has no widget at \"Buttons/No\", which its screen binds"}));
}

}  // namespace
}  // namespace tilefall
