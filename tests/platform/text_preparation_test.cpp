// Texts rasterised ahead of the frame that first shows them: a held root stays
// undrawn until its labels are ready, the work is spread over frames by the
// budget, and nothing waits when no renderer draws.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/game_object.h"
#include "platform/render/text_preparation.h"
#include "platform/ui/ui_label.h"
#include "support/render_fixture.h"

namespace tilefall {
namespace {

using platform::GameObject;
using platform::TextPreparation;
using platform::UILabel;

class TextPreparationTest : public testing::RenderTest {
 protected:
  // A root with `count` labels, one above the other, white on the black camera.
  GameObject* AddTexts(int count, const std::string& prefix = "Text ") {
    GameObject* root = engine().CreateObject("Texts");
    for (int i = 0; i < count; ++i) {
      GameObject* object = root->AddChild("Label" + std::to_string(i));
      // With four labels the centres lie at y = 600, 300, 0 and -300. The boxes are 200 high, so a
      // gap of 100 keeps them apart.
      object->SetLocalPosition({0, 600.0f - 300.0f * i, 0});
      auto* label = object->AddComponent<UILabel>();
      // The index makes the strings within a root differ, so the tests can expect one
      // rasterisation per label.
      label->SetText(prefix + std::to_string(i));
      label->SetFontSize(80);
      label->SetSize({1000, 200});
      label->SetColor({1, 1, 1, 1});
    }
    return root;
  }
  // Samples every second pixel both ways, 270 x 480 reads on a 540 x 960 output. A red value above
  // 128 counts as ink, which works because the labels are white and the camera clears to black.
  bool AnyInk() {
    for (int y = 0; y < output_->height(); y += 2)
      for (int x = 0; x < output_->width(); x += 2)
        if (output_->PixelAt(x, y).r > 128) return true;
    return false;
  }
};

TEST_F(TextPreparationTest, AHeldRootShowsOnlyOnceEveryLabelIsRasterisedOneFrameAtATime) {
  AddCamera({0, 0, 0}, {0, 0, 0, 1});
  Output(540, 960).scene().SetTextPreparationBudget(0);  // one text a frame
  Draw();
  GameObject* root = AddTexts(3);
  int shownCalls = 0;
  // A counter instead of a flag, so a callback that ran twice would show up too.
  TextPreparation::HoldUntilPrepared(*root, [&] { ++shownCalls; });
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    // Kept by value: the differences below need the counts from before Draw, even if stats() hands
    // out the live object.
    const platform::RenderStats before = output_->stats();
    Draw();
    const platform::RenderStats& after = output_->stats();
    EXPECT_EQ(after.rasterisations - before.rasterisations, 1);
    EXPECT_EQ(after.rasterisedAhead - before.rasterisedAhead, 1) << "every text made ahead, none while drawing";
    // Frames 1 and 2 leave two texts and then one waiting. Frame 3 makes the last one and draws
    // the three labels in the same Draw, so preparation has to come before drawing within a frame.
    if (frame < 3) {
      EXPECT_EQ(shownCalls, 0);
      EXPECT_EQ(after.labelsDrawn, before.labelsDrawn);
      EXPECT_FALSE(AnyInk()) << "a held root is not drawn";
    } else {
      EXPECT_EQ(shownCalls, 1);
      EXPECT_EQ(after.labelsDrawn - before.labelsDrawn, 3) << "shown in the frame its last text is ready";
      EXPECT_TRUE(AnyInk());
    }
  }
  const platform::RenderStats before = output_->stats();
  Draw();
  EXPECT_EQ(output_->stats().rasterisations, before.rasterisations);
  EXPECT_EQ(shownCalls, 1);

  // Held again with its texts unchanged, it shows in the next frame.
  TextPreparation::HoldUntilPrepared(*root, [&] { ++shownCalls; });
  // The budget is still zero, but no text has to be made again, so one Draw is enough to take the
  // count from 1 to 2.
  Draw();
  EXPECT_EQ(shownCalls, 2);
  EXPECT_TRUE(AnyInk());
}

TEST_F(TextPreparationTest, WithoutABudgetAHeldRootShowsInTheFrameItIsAskedFor) {
  AddCamera({0, 0, 0}, {0, 0, 0, 1});
  Output(540, 960);  // off screen every waiting text is made at once
  GameObject* root = AddTexts(4);
  bool shown = false;
  TextPreparation::HoldUntilPrepared(*root, [&] { shown = true; });
  // Taken after the hold and before Draw. Four made ahead out of four made in total means that
  // none was left to the drawing itself.
  const platform::RenderStats before = output_->stats();
  Draw();
  EXPECT_TRUE(shown);
  EXPECT_EQ(output_->stats().rasterisedAhead - before.rasterisedAhead, 4);
  EXPECT_EQ(output_->stats().rasterisations - before.rasterisations, 4);
  EXPECT_EQ(output_->stats().labelsDrawn - before.labelsDrawn, 4);
}

TEST_F(TextPreparationTest, WithNoRendererNothingIsHeldAndADestroyedRootIsNeverShown) {
  {
    bool shown = false;
    // Output() has not been called yet, so there is no renderer. The callback has to run inside
    // this call, as no frame follows before the check.
    TextPreparation::HoldUntilPrepared(*AddTexts(2), [&] { shown = true; });
    EXPECT_TRUE(shown) << "headless: shown at once";
  }
  AddCamera({0, 0, 0}, {0, 0, 0, 1});
  Output(540, 960).scene().SetTextPreparationBudget(0);
  GameObject* root = AddTexts(3, "Gone ");
  bool shown = false;
  TextPreparation::HoldUntilPrepared(*root, [&] { shown = true; });
  // Makes one of the three texts, so the root is still held when it is destroyed. The four frames
  // after that are more than the two remaining texts would have needed, so a late callback would
  // have had its chance.
  Draw();
  engine().Destroy(root);
  for (int i = 0; i < 4; ++i) Draw();
  EXPECT_FALSE(shown);
}

TEST_F(TextPreparationTest, TextsPreparedAheadCostNothingWhenTheirPanelIsShown) {
  AddCamera({0, 0, 0}, {0, 0, 0, 1});
  Output(540, 960).scene().SetTextPreparationBudget(0);
  GameObject* tab = AddTexts(3, "Tab ");
  // Switched off before the request, so the labels are prepared while their panel is inactive.
  tab->SetActive(false);
  TextPreparation::PrepareAhead(*tab);
  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_EQ(output_->stats().rasterisedAhead, 3);
  EXPECT_FALSE(AnyInk()) << "an inactive panel stays unseen";

  tab->SetActive(true);
  // Snapshot after activation and before Draw: three labels are drawn while the rasterisation
  // count stays put.
  const platform::RenderStats before = output_->stats();
  Draw();
  EXPECT_EQ(output_->stats().labelsDrawn - before.labelsDrawn, 3);
  EXPECT_EQ(output_->stats().rasterisations, before.rasterisations);
}

}  // namespace
}  // namespace tilefall
