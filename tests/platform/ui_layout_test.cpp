/*
 * Tests how a JSON layout becomes a tree of widgets under the UI root. The fixture fills a handler
 * table whose entries write to a call log, then loads a small translation table. Tests build a
 * layout from an asset or from inline text, look widgets up by their path, and compare world
 * positions and sizes with values worked out from the anchors. Taps then show which handler a
 * control reaches. Other tests change the screen height or the language on a built tree, or feed
 * in broken layouts and compare the exact error text.
 */
#include "platform/ui/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/debug.h"
#include "platform/ui/localization.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_label.h"
#include "platform/ui/ui_progress_bar.h"
#include "platform/ui/ui_root.h"
#include "platform/ui/ui_scroll_list.h"
#include "platform/ui/ui_sprite.h"
#include "platform/ui/ui_toggle.h"
#include "support/ui_fixture.h"

namespace tilefall {
namespace {

using namespace platform;

class LayoutTest : public testing::UITest {
 protected:
  // The base fixture is set up first. English is selected for each test, so none depends on the
  // language an earlier one ended with: the example menu test, for one, finishes in German.
  void SetUp() override {
    UITest::SetUp();
    handlers_.OnClick("OnPlay", [this] { calls_.push_back("play"); })
        .OnClick("OnSettings", [this] { calls_.push_back("settings"); })
        .OnToggle("OnSound", [this](bool on) { calls_.push_back(on ? "sound on" : "sound off"); })
        .OnItemClick("OnBuy", [this](int32_t index) { calls_.push_back("buy " + std::to_string(index)); });
    Localization::LoadCsv("KEY,English,German\nmenu.play,Play,Spielen\n");
    Localization::LoadAndSelect("English");
  }

  HandlerTable handlers_;
  std::vector<std::string> calls_;
};

// The position is compared in world units with a small tolerance, the size exactly. A failed
// ASSERT leaves this helper but not the calling test, so a null object or a missing widget is
// reported here and the caller goes on to its next line.
void ExpectPlaced(const GameObject* object, Vector2 world, Vector2 size) {
  ASSERT_NE(object, nullptr);
  const auto* widget = object->GetComponent<Widget>();
  ASSERT_NE(widget, nullptr) << object->name();
  EXPECT_NEAR(object->position().x, world.x, 1e-3) << object->name();
  EXPECT_NEAR(object->position().y, world.y, 1e-3) << object->name();
  EXPECT_EQ(widget->size(), size) << object->name();
}

TEST_F(LayoutTest, ExampleMenuIsBuiltIntoItsTreeAndItsControlsCallTheirHandlers) {
  Layout* layout = Layout::Load("example_menu", *ui_, handlers_);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->gameObject().name(), "Menu");
  EXPECT_EQ(layout->gameObject().parent(), ui_);
  EXPECT_EQ(layout->file(), "layouts/example_menu.json");

  // Anchors against the 1080 x 1920 root: edges, corners, stretch, centre.
  ExpectPlaced(layout->Find("Background"), {0, 0}, {1080, 1920});
  // The root's top edge is at y = 960, so a bar 160 high that touches it has its centre at 960 -
  // 80 = 880.
  ExpectPlaced(layout->Find("TopBar"), {0, 880}, {1080, 160});
  // 120 wide and centred at -440, its left edge is at -500, 40 in from the bar's edge at -540.
  // Diamonds mirrors that margin on the right: 350 + 150 = 500.
  ExpectPlaced(layout->Find("TopBar/Settings"), {-440, 880}, {120, 120});
  ExpectPlaced(layout->Find("TopBar/Diamonds"), {350, 880}, {300, 80});
  ExpectPlaced(layout->Find("Play"), {0, 200}, {480, 160});
  ExpectPlaced(layout->Find("Play/Text"), {0, 200}, {480, 160});
  // The bottom edge is at -860 - 60 = -920, 40 above the screen's bottom at -960.
  ExpectPlaced(layout->Find("Sound"), {-440, -860}, {120, 120});
  ExpectPlaced(layout->Find("Level"), {0, -720}, {800, 40});  // its bottom edge 220 above the bottom
  ExpectPlaced(layout->Find("Songs"), {0, -400}, {1000, 800});

  EXPECT_EQ(layout->Find<UISprite>("Background")->spriteName(), "backgrounds/bg_menu");
  EXPECT_EQ(layout->Find<UISprite>("Play")->drawType(), UISprite::DrawType::Sliced);
  EXPECT_EQ(layout->Find<Widget>("Play")->depth(), 5);
  EXPECT_EQ(layout->Find<Widget>("Play/Text")->depth(), 5);
  EXPECT_EQ(layout->Find<Widget>("TopBar/Diamonds")->depth(), 10);
  auto* diamonds = layout->Find<UILabel>("TopBar/Diamonds");
  EXPECT_EQ(diamonds->text(), "0");
  EXPECT_EQ(diamonds->fontSize(), 56);
  EXPECT_EQ(diamonds->alignment(), UILabel::Alignment::Right);
  // The channels 255, 210 and 74 arrive as fractions of 255.
  EXPECT_EQ(diamonds->color(), (Color{1, 210 / 255.0f, 74 / 255.0f, 1}));
  EXPECT_EQ(layout->Find<UILabel>("Play/Text")->text(), "Play");  // looked up by its key
  // The layout is not loaded again: a label that was built from a key follows the language by
  // itself.
  Localization::LoadAndSelect("German");
  EXPECT_EQ(layout->Find<UILabel>("Play/Text")->text(), "Spielen");
  EXPECT_EQ(layout->Find<UILabel>("Play/Text")->outlineWidth(), 3);
  EXPECT_TRUE(layout->Find<UIToggle>("Sound")->isOn());
  EXPECT_EQ(layout->Find<UISprite>("Sound")->spriteName(), "icons/icon_sound_on");
  EXPECT_FLOAT_EQ(layout->Find<UIProgressBar>("Level")->value(), 0.25f);
  // The bar's value of 0.25 has to reach the fill amount of its child sprite, which is what shows
  // on screen.
  EXPECT_FLOAT_EQ(layout->Find<UISprite>("Level/Fill")->fillAmount(), 0.25f);
  EXPECT_EQ(layout->Find<UISprite>("Level/Background")->spriteName(), "buttons/progress_back");
  {
    // The lookup returns null and logs the part of the path that was not found, here "Nope" and
    // not "TopBar". The block ends the capture before the rest of the test runs.
    Debug::LogCapture log;
    EXPECT_EQ(layout->Find("TopBar/Nope"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring("has no widget at \"Nope\""));
  }

  // Clicks at each control's rectangle reach its handler; a click beside it does not.
  TapAt({0, 200 + 70});
  // The tap before this one, at y = 270, lies 10 inside Play's top edge (200 + 80). Play/Text
  // covers the same rectangle, yet the click still arrives at the button.
  Tap(*layout->Find("TopBar/Settings"));
  Tap(*layout->Find("Sound"));
  // Play reaches from x = -240 to 240, so this misses it by 60 and adds no call.
  TapAt({300, 200});  // beside Play, on the background
  EXPECT_EQ(calls_, (std::vector<std::string>{"play", "settings", "sound off"}));
  EXPECT_EQ(layout->Find<UISprite>("Sound")->spriteName(), "icons/icon_sound_off");

  // The list's rows come from its template; a row's button tells which item it shows.
  auto* songs = layout->Find<UIScrollList>("Songs");
  // Set before SetItemCount, which makes and binds the first rows at once: the title of row 2 is
  // read below with no frame stepped in between.
  songs->onBind = [](int32_t index, GameObject& row) {
    row.FindChild("Title")->GetComponent<UILabel>()->SetText("Song " + std::to_string(index));
  };
  songs->SetItemCount(30);
  EXPECT_EQ(songs->itemsAlive(), 5);  // rows 0..3 show, row 4 waits below
  GameObject* row2 = songs->ItemObject(2);
  ASSERT_NE(row2, nullptr);
  EXPECT_EQ(row2->FindChild("Title")->GetComponent<UILabel>()->text(), "Song 2");
  // The list's top edge is at y = -400 + 400 = 0. Rows are 180 high but lie 200 apart, so the
  // middle of row 2 is 2 x 200 + 100 = 500 below it. That spacing is also why exactly four rows
  // fit into 800.
  ExpectPlaced(row2, {0, -500}, {1000, 180});
  ExpectPlaced(row2->FindChild("Buy"), {350, -500}, {240, 120});
  calls_.clear();
  // OnBuy is registered as an item handler, so it receives the index of the item its row shows.
  Tap(*row2->FindChild("Buy"));
  EXPECT_EQ(calls_, (std::vector<std::string>{"buy 2"}));
}

TEST_F(LayoutTest, RefitPlacesWidgetsAgainAfterTheScreenChanged) {
  Layout* layout = Layout::Load("example_menu", *ui_, handlers_);
  ASSERT_NE(layout, nullptr);
  // The top edge moves from 960 to 1170, so TopBar goes to 1170 - 80 = 1090 and Sound to -1170 +
  // 40 + 60 = -1070. Background stretches with the height.
  UIRoot::SetScreenSize(1080, 2340);  // a taller phone: 2340 units high
  layout->Refit();
  ExpectPlaced(layout->Find("TopBar"), {0, 1090}, {1080, 160});
  ExpectPlaced(layout->Find("Background"), {0, 0}, {1080, 2340});
  ExpectPlaced(layout->Find("Sound"), {-440, -1070}, {120, 120});
}

// A mirrored widget and everything below it, a list's rows included, swap left and
// right in a right-to-left language, and move over when the language changes;
// what is not mirrored stays where it is.
TEST_F(LayoutTest, MirroredWidgetsSwapSidesInARightToLeftLanguage) {
  // Plain has no "mirror" and serves as the control. Row alone sets it, so Start and the list's
  // Flag must take it from their ancestor.
  constexpr const char* kText = R"({"name": "Root", "children": [
    {"name": "Plain", "anchor": "left", "position": [20, 0], "size": [100, 100]},
    {"name": "Row", "mirror": true, "size": [1000, 400], "children": [
      {"name": "Start", "anchor": "top-left", "position": [10, -10], "size": [100, 50]},
      {"name": "Names", "kind": "list", "anchor": "bottom", "size": [600, 300],
       "item": {"name": "Item", "size": [600, 100], "children": [
         {"name": "Flag", "anchor": "left", "position": [30, 0], "size": [60, 40]}]}}]}]})";
  Layout* layout = Layout::LoadText(kText, "mirror.json", *ui_, handlers_);
  ASSERT_NE(layout, nullptr);
  auto* list = layout->Find<UIScrollList>("Row/Names");
  ASSERT_NE(list, nullptr);
  list->SetItemCount(2);
  StepFrames(1);
  GameObject* flag = list->ItemObject(1)->FindChild("Flag");
  ASSERT_NE(flag, nullptr);
  // Taken from the row itself, so the Flag checks turn on the x position and not on how the list
  // stacks its rows.
  const float itemY = list->ItemObject(1)->position().y;
  // Row's left edge is at -500. Adding the offset of 10 and half the width, 50, gives -440.
  // Vertically it is 200 - 10 - 25 = 165.
  ExpectPlaced(layout->Find("Row/Start"), {-500 + 10 + 50, 200 - 10 - 25}, {100, 50});
  ExpectPlaced(flag, {-300 + 30 + 30, itemY}, {60, 40});

  // No Refit and no frame comes before the checks, so the widgets must have moved by the time they
  // are asked for their positions.
  Localization::LoadAndSelect("Arabic");
  ExpectPlaced(layout->Find("Plain"), {-540 + 20 + 50, 0}, {100, 100});
  // Measured from the right edge now, with the offset's sign turned: 500 - 10 - 50 = 440. The
  // height does not change.
  ExpectPlaced(layout->Find("Row/Start"), {500 - 10 - 50, 200 - 10 - 25}, {100, 50});
  ExpectPlaced(flag, {300 - 30 - 30, itemY}, {60, 40});
  // Three rows of 100 fill the list's height of 300, so row 2 is alive and can be fetched.
  list->SetItemCount(3);  // a row made now is mirrored from the start
  StepFrames(1);
  ASSERT_NE(list->ItemObject(2), nullptr);
  // Local to the row, which is 600 wide: 300 - 30 - 30 = 240. The older rows were moved over by
  // the language change, while this one must get its mirrored place as it is made.
  EXPECT_NEAR(list->ItemObject(2)->FindChild("Flag")->localPosition().x, 300 - 30 - 30, 1e-3);

  // Going back must give the first positions again, so switching may not pile up offsets.
  Localization::LoadAndSelect("English");
  ExpectPlaced(layout->Find("Row/Start"), {-500 + 10 + 50, 200 - 10 - 25}, {100, 50});
  ExpectPlaced(flag, {-300 + 30 + 30, itemY}, {60, 40});
}

// Every bad layout is refused whole: nothing is built, one error names the file
// and the widget (or the position in the text).
TEST_F(LayoutTest, BadLayoutsAreRefusedWithTheFileAndThePlaceNamed) {
  // Each case is a layout with one mistake and the full message it must give. OnBuy does exist in
  // the fixture's table, but as an item handler, so a button outside a list that names it is
  // refused as unknown.
  const struct Case {
    const char* what;
    const char* text;
    const char* message;
  } cases[] = {
      {"unknown handler",
       R"({"name": "Menu", "children": [{"name": "Bar", "children": [
            {"name": "Go", "kind": "button", "onClick": "OnGo"}]}]})",
       R"(Layout "layouts/bad.json": "Menu/Bar/Go" names the unknown click handler "OnGo")"},
      {"item handler outside a list",
       R"({"name": "Menu", "children": [{"name": "Buy", "kind": "button", "onClick": "OnBuy"}]})",
       R"(Layout "layouts/bad.json": "Menu/Buy" names the unknown click handler "OnBuy")"},
      {"unknown handler in a row",
       R"({"name": "Menu", "children": [{"name": "Songs", "kind": "list", "size": [100, 100],
            "item": {"name": "Row", "size": [100, 20], "children": [{"name": "Go", "kind": "toggle", "onChange": "OnX"}]}}]})",
       R"(Layout "layouts/bad.json": "Menu/Songs/Row/Go" names the unknown toggle handler "OnX")"},
      {"unknown picture",
       R"({"name": "Menu", "children": [{"name": "Logo", "kind": "sprite", "picture": "icons/no_such_icon"}]})",
       R"(Layout "layouts/bad.json": "Menu/Logo" names the picture "icons/no_such_icon", which is not in assets/pictures)"},
      {"picture outside the pictures",
       R"({"name": "Menu", "kind": "sprite", "picture": "../settings/deployment"})",
       R"(Layout "layouts/bad.json": "Menu" names the picture "../settings/deployment", which is not in assets/pictures)"},
      {"unknown kind",
       R"({"name": "Menu", "children": [{"name": "Volume", "kind": "slider"}]})",
       R"(Layout "layouts/bad.json": "Menu/Volume" is of the unknown kind "slider" (known: group, sprite, label, button, toggle, progress, list))"},
      {"misspelt member",
       R"({"name": "Menu", "children": [{"name": "Go", "kind": "button", "onClik": "OnPlay"}]})",
       R"(Layout "layouts/bad.json": "Menu/Go" has the member "onClik", which a button does not take)"},
      {"wrong type",
       R"({"name": "Menu", "size": "big"})",
       R"(Layout "layouts/bad.json": "Menu" has "size" that is not a pair of numbers [x, y])"},
      {"unknown anchor",
       R"({"name": "Menu", "anchor": "middle"})",
       R"(Layout "layouts/bad.json": "Menu" has "anchor" "middle", which is none of: center, top, bottom, left, right, top-left, top-right, bottom-left, bottom-right)"},
      {"unknown fit",
       R"({"name": "Menu", "kind": "label", "fit": "cut"})",
       R"(Layout "layouts/bad.json": "Menu" has "fit" "cut", which is none of: true, false, "ellipsis")"},
      {"fit floor out of range",
       R"({"name": "Menu", "kind": "label", "fit": "ellipsis", "fitFloor": 2})",
       R"(Layout "layouts/bad.json": "Menu" has "fitFloor" that is not a number from 0.1 to 1 (a fraction of "fontSize"))"},
      {"twin names",
       R"({"name": "Menu", "children": [{"name": "A"}, {"name": "A"}]})",
       R"(Layout "layouts/bad.json": "Menu/A" is there twice: names of siblings must differ)"},
      {"no name",
       R"({"name": "Menu", "children": [{"kind": "label"}]})",
       R"(Layout "layouts/bad.json": a widget under "Menu" has no "name")"},
      {"broken JSON",
       "{\n  \"name\": \"Menu\",\n  \"children\": [\n    {\"name\": \"A\",}\n  ]\n}",
       "Layout \"layouts/bad.json\" is damaged at line 4, column 18 (byte 53): syntax error while parsing "
       "object key - unexpected '}'; expected string literal; nothing of it was loaded"},
      {"cut short",
       R"({"name": "Menu", "children": [)",
       "Layout \"layouts/bad.json\" is damaged at line 1, column 31 (byte 30): syntax error while parsing value - "
       "unexpected end of input; expected '[', '{', or a literal; nothing of it was loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new capture for each case, so a message logged by an earlier one cannot satisfy the check.
    Debug::LogCapture log;
    std::string error;
    EXPECT_EQ(Layout::LoadText(c.text, "layouts/bad.json", *ui_, handlers_, &error), nullptr);
    EXPECT_EQ(error, c.message);
    EXPECT_TRUE(log.Contains(c.message));
    // The cases share one root, so a widget left behind by a refused layout would also fail the
    // cases after it.
    EXPECT_TRUE(ui_->children().empty());
  }
  std::string error;
  // Load takes the bare name and puts the folder and the extension around it, as the message
  // shows.
  EXPECT_EQ(Layout::Load("no_such_layout", *ui_, handlers_, &error), nullptr);
  EXPECT_EQ(error, R"(Layout "layouts/no_such_layout.json" is not in the assets)");
}

TEST_F(LayoutTest, ALabelsFitSaysWhetherALongLineShrinksOrIsCut) {
  Layout* layout = Layout::LoadText(R"({"name": "Row", "children": [
      {"name": "Plain", "kind": "label", "size": [100, 40]},
      {"name": "Shrunk", "kind": "label", "size": [100, 40], "fit": true},
      {"name": "Cut", "kind": "label", "size": [100, 40], "fit": "ellipsis"},
      {"name": "CutLater", "kind": "label", "size": [100, 40], "fit": "ellipsis", "fitFloor": 0.5}]})",
                                    "layouts/row.json", *ui_, handlers_);
  ASSERT_NE(layout, nullptr);
  // Without "fit" a label neither shrinks nor cuts. The member takes true or the string
  // "ellipsis", two JSON types that lead to different modes.
  EXPECT_EQ(layout->Find<UILabel>("Plain")->fit(), UILabel::Fit::None);
  EXPECT_EQ(layout->Find<UILabel>("Shrunk")->fit(), UILabel::Fit::Shrink);
  EXPECT_EQ(layout->Find<UILabel>("Cut")->fit(), UILabel::Fit::ShrinkThenCut);
  // "fitFloor" is optional and falls back to the default. When given, it is a fraction of the font
  // size and must lie from 0.1 to 1, as the refused value of 2 above shows.
  EXPECT_FLOAT_EQ(layout->Find<UILabel>("Cut")->fitFloor(), UILabel::kDefaultFitFloor);
  EXPECT_FLOAT_EQ(layout->Find<UILabel>("CutLater")->fitFloor(), 0.5f);
}

TEST_F(LayoutTest, PicturesAreFoundWithOrWithoutTheirFolder) {
  EXPECT_TRUE(PictureExists("icons/icon_play"));
  EXPECT_TRUE(PictureExists("icons/icon_play.png"));
  // A bare name is found although the picture lies in a folder. Once a folder is given it has to
  // be the right one, so "tiles/icon_play" fails.
  EXPECT_TRUE(PictureExists("icon_play"));
  EXPECT_FALSE(PictureExists("tiles/icon_play"));
  EXPECT_FALSE(PictureExists("icon_nothing"));
  // An absolute path does not count as a picture, even where such a file exists on the machine.
  EXPECT_FALSE(PictureExists("/etc/passwd"));
}

}  // namespace
}  // namespace tilefall
