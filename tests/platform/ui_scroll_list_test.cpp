#include "platform/ui/ui_scroll_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "platform/ui/ui_button.h"
#include "platform/ui/widget.h"
#include "support/ui_fixture.h"

namespace tilefall {
namespace {

using namespace platform;

class UIScrollListTest : public testing::UITest {
 protected:
  // A list `view` large at the origin whose rows, `item` large, each hold a button.
  UIScrollList* MakeList(Vector2 view, Vector2 item, int32_t count,
                         UIScrollList::Direction direction = UIScrollList::Direction::Vertical) {
    GameObject* object = ui_->AddChild("List");
    object->AddComponent<Widget>()->SetSize(view);
    auto* list = object->AddComponent<UIScrollList>();
    list->SetDirection(direction);
    list->onBind = [this](int32_t index, GameObject& row) { boundTo_[&row] = index; };
    list->SetItemFactory(
        [this, item](GameObject& parent) {
          GameObject* row = parent.AddChild("Row");
          row->AddComponent<Widget>()->SetSize(item);
          row->AddComponent<UIButton>()->onClick.push_back([this, row] { clicked_.push_back(boundTo_[row]); });
          ++made_;
          return row;
        },
        item);
    list->SetItemCount(count);
    return list;
  }

  // Every alive row shows the item it was last bound to, where that item belongs.
  void ExpectRowsInPlace(const UIScrollList& list) {
    int alive = 0;
    for (const auto& child : list.gameObject().children()) {
      if (!child->activeSelf()) continue;
      ++alive;
      const int32_t index = list.IndexOfItem(child.get());
      EXPECT_EQ(boundTo_[child.get()], index);
      EXPECT_EQ(list.ItemObject(index), child.get());
      EXPECT_NEAR(child->localPosition().y, 500 - (index * 100 + 50) + list.scrollPosition(), 1e-2) << index;
    }
    EXPECT_EQ(alive, list.itemsAlive());
    EXPECT_LE(list.itemsAlive(), list.visibleCount() + 2);
  }

  std::map<const GameObject*, int32_t> boundTo_;
  std::vector<int32_t> clicked_;
  int made_ = 0;
};

TEST_F(UIScrollListTest, KeepsOnlyTheVisibleRowsAndOneEitherSideAliveAndRebindsThemWhileScrolling) {
  UIScrollList* list = MakeList({1000, 1000}, {1000, 100}, 1000);
  EXPECT_EQ(list->visibleCount(), 10);
  EXPECT_EQ(list->itemsAlive(), 11);  // rows 0..9 show, row 10 waits below
  EXPECT_FLOAT_EQ(list->maxScrollPosition(), 99000);
  ExpectRowsInPlace(*list);

  for (float at = 0; at <= 99000; at += 977) {
    list->SetScrollPosition(at);
    ExpectRowsInPlace(*list);
  }
  list->SetScrollPosition(1e9f);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 99000);
  EXPECT_EQ(list->ItemObject(999)->localPosition().y, -450);
  ExpectRowsInPlace(*list);
  EXPECT_LE(made_, 13);  // the most ever alive at once, never one object per item

  // Fewer items than fit: all of them, nothing to scroll.
  list->SetItemCount(3);
  EXPECT_EQ(list->scrollPosition(), 0);
  EXPECT_EQ(list->itemsAlive(), 3);
  ExpectRowsInPlace(*list);
  list->SetItemCount(0);
  EXPECT_EQ(list->itemsAlive(), 0);
}

TEST_F(UIScrollListTest, AFlingGlidesOnAndSlowsDownOnTheFrameTimeWhateverTheFrameRate) {
  auto glide = [this](double dt) {
    UIScrollList* list = MakeList({1000, 1000}, {1000, 100}, 1000);
    list->SetScrollPosition(5000);
    // 300 units up in 5 frames of 1/60 s, released while moving.
    Input::BeginTouch(0, ScreenAt({0, -200}));
    StepFrames(1, dt);
    for (int i = 1; i <= 5; ++i) {
      Input::MoveTouch(0, ScreenAt({0, -200 + 60.0f * i}));
      StepFrames(1, 1.0 / 60);
    }
    Input::EndTouch(0, ScreenAt({0, 100}));
    StepFrames(1, dt);
    EXPECT_NEAR(list->scrollPosition(), 5300, 1e-2);
    EXPECT_NEAR(list->velocity(), 3600, 1);
    StepFrames(static_cast<int>(0.5 / dt), dt);
    const float halfWay = list->scrollPosition();
    EXPECT_GT(halfWay, 5300 + 400);
    EXPECT_LT(list->velocity(), 3600 * std::exp(-UIScrollList::kDeceleration * 0.5f) * 1.05f);
    StepFrames(static_cast<int>(3 / dt), dt);
    EXPECT_EQ(list->velocity(), 0);
    ExpectRowsInPlace(*list);
    const float travelled = list->scrollPosition() - 5300;
    engine().Destroy(&list->gameObject());
    StepFrames(1, dt);
    return travelled;
  };
  const float at60 = glide(1.0 / 60);
  const float at144 = glide(1.0 / 144);
  // About speed / deceleration (1030 units) at any frame rate.
  EXPECT_NEAR(at60, 3600 / UIScrollList::kDeceleration, 60);
  EXPECT_NEAR(at144, at60, at60 * 0.04f);
}

TEST_F(UIScrollListTest, AFingerHeldStillBeforeLiftingDoesNotGlideAndAGlideStopsAtTheEnd) {
  UIScrollList* list = MakeList({1000, 1000}, {1000, 100}, 1000);
  Swipe({0, -200}, {0, 100}, 5, false);
  StepFrames(20);  // held still
  Input::EndTouch(0, ScreenAt({0, 100}));
  StepFrames(60);
  EXPECT_NEAR(list->scrollPosition(), 300, 1e-2);

  list->SetScrollPosition(98900);
  Swipe({0, -200}, {0, 100}, 3);
  StepFrames(60);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 99000);
  EXPECT_EQ(list->velocity(), 0);
  ExpectRowsInPlace(*list);
}

TEST_F(UIScrollListTest, ADragThatStartsOnARowsButtonScrollsInsteadOfClicking) {
  UIScrollList* list = MakeList({1000, 1000}, {1000, 100}, 50);
  Swipe({0, -150}, {0, 50}, 10);
  EXPECT_TRUE(clicked_.empty());
  EXPECT_NEAR(list->scrollPosition(), 200, 1e-2);
  StepFrames(120);
  const float rest = list->scrollPosition();
  // A tap on the row now under (0, -150): item 8 (its top 700 below the list's top... scrolled).
  TapAt({0, -150});
  EXPECT_EQ(clicked_, (std::vector<int32_t>{static_cast<int32_t>((rest + 650) / 100)}));
  // The row hanging below the list's bottom edge is alive but cannot be hit there.
  const float belowEdge = -500 - 20;
  TapAt({0, belowEdge});
  EXPECT_EQ(clicked_.size(), 1u);
}

TEST_F(UIScrollListTest, TheWheelScrollsTheListUnderThePointer) {
  UIScrollList* list = MakeList({1000, 1000}, {1000, 100}, 100);
  Input::InjectScroll(ScreenAt({0, 0}), {0, -2});  // two notches towards the user: down the list
  StepFrames(1);
  EXPECT_FLOAT_EQ(list->scrollPosition(), 2 * UIScrollList::kWheelStep);
  Input::InjectScroll(ScreenAt({0, 0}), {0, 1});
  StepFrames(1);
  EXPECT_FLOAT_EQ(list->scrollPosition(), UIScrollList::kWheelStep);
  Input::InjectScroll(ScreenAt({0, 800}), {0, -1});  // not over the list
  StepFrames(1);
  EXPECT_FLOAT_EQ(list->scrollPosition(), UIScrollList::kWheelStep);
  ExpectRowsInPlace(*list);
}

TEST_F(UIScrollListTest, APagingListSnapsPageByPage) {
  UIScrollList* pager = MakeList({1080, 600}, {1080, 600}, 5, UIScrollList::Direction::Horizontal);
  pager->SetPaging(true);
  std::vector<int32_t> pages;
  pager->onPageChanged.push_back([&](int32_t page) { pages.push_back(page); });
  EXPECT_EQ(pager->pageCount(), 5);
  auto settle = [&] { StepFrames(static_cast<int>(UIScrollList::kSnapSeconds * 60) + 2); };

  const struct Step {
    const char* what;
    float dragX;  // negative: towards later pages
    int frames;
    int32_t page;
  } steps[] = {
      {"a slow short drag springs back", -300, 60, 0},
      {"a slow drag past half a page turns it", -700, 60, 1},
      {"a quick short fling turns one page", -200, 3, 2},
      {"a long fast fling still turns only one", -2500, 5, 3},
      {"back by a fling", 300, 3, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    Swipe({200, 0}, {200 + step.dragX, 0}, step.frames);
    settle();
    EXPECT_EQ(pager->currentPage(), step.page);
    EXPECT_FLOAT_EQ(pager->scrollPosition(), step.page * 1080.0f);
    EXPECT_LE(pager->itemsAlive(), pager->visibleCount() + 2);
  }
  EXPECT_EQ(pages, (std::vector<int32_t>{1, 2, 3, 2}));

  // Half way through a snap the page is between the two.
  pager->ScrollToPage(4);
  StepFrames(3);
  EXPECT_GT(pager->scrollPosition(), 2 * 1080.0f);
  EXPECT_LT(pager->scrollPosition(), 4 * 1080.0f);
  settle();
  EXPECT_EQ(pager->currentPage(), 4);

  // The wheel turns one page per notch, and stops at the last.
  Input::InjectScroll(ScreenAt({0, 0}), {0, 1});
  StepFrames(1);
  settle();
  EXPECT_EQ(pager->currentPage(), 3);
  pager->ScrollToPage(9, false);
  EXPECT_EQ(pager->currentPage(), 4);
  Input::InjectScroll(ScreenAt({0, 0}), {0, -1});
  StepFrames(1);
  settle();
  EXPECT_EQ(pager->currentPage(), 4);
  EXPECT_EQ(pages, (std::vector<int32_t>{1, 2, 3, 2, 4, 3, 4}));
}

}  // namespace
}  // namespace tilefall
