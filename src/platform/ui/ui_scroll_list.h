#pragma once
// A recycling scroll list: thousands of rows, only a handful of objects. The
// list's rectangle is the widget on its object; rows are made by a factory (a
// layout's item template) and placed one after another along the list, each
// `itemSize` long plus `spacing`, `padding` before the first and after the last.
// Only the rows that show plus one on either side are alive (active); a row that
// scrolls out is taken for the one scrolling in and bound again: `onBind` gets
// the row's object and the item index it now shows.
//
// A finger drags the list (the event system hands it over once the finger slides),
// and the list glides on after a fling, slowing down on the frame time (unscaled,
// so a paused game still scrolls its menus). The mouse wheel scrolls by a step.
// A paging list snaps to whole pages (one page is the list's length): a slow
// release settles on the nearest page, a fling turns one page, the wheel one page
// per notch; `onPageChanged` hears the page it settles on.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/math.h"
#include "platform/ui/ui_control.h"

namespace tilefall::platform {

class GameObject;
class Widget;

class UIScrollList : public UIControl {
 public:
  enum class Direction { Vertical, Horizontal };

  static constexpr float kDeceleration = 3.5f;  // the glide's speed falls by e every 1/3.5 s
  static constexpr float kStopSpeed = 10;       // units per second below which a glide stops
  static constexpr float kWheelStep = 160;      // units per wheel notch
  static constexpr float kFlingSpeed = 500;     // units per second above which a release turns the page
  static constexpr float kSnapSeconds = 0.25f;  // time a page snap takes

  // Makes one row object under the list's object (it is placed and bound after).
  using ItemFactory = std::function<GameObject*(GameObject& list)>;
  using BindItem = std::function<void(int32_t index, GameObject& item)>;

  BindItem onBind;
  std::vector<std::function<void(int32_t page)>> onPageChanged;

  // --- Set-up ---
  void SetItemFactory(ItemFactory factory, Vector2 itemSize);
  Vector2 itemSize() const { return itemSize_; }
  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);
  float spacing() const { return spacing_; }
  void SetSpacing(float spacing);
  float padding() const { return padding_; }
  void SetPadding(float padding);
  bool paging() const { return paging_; }
  void SetPaging(bool paging) { paging_ = paging; }

  // --- Content ---
  int32_t itemCount() const { return itemCount_; }
  // Binds the rows again (the data behind every index may have changed).
  void SetItemCount(int32_t count);
  void Refresh();

  // --- Position ---
  // Distance scrolled from the start (top, or left), 0 .. maxScrollPosition().
  float scrollPosition() const { return scroll_; }
  void SetScrollPosition(float position);  // stops any glide or snap
  float maxScrollPosition() const;
  float velocity() const { return velocity_; }
  bool isDragging() const { return dragging_; }
  void ScrollToItem(int32_t index);  // the item's start at the list's start, as far as it goes

  int32_t pageCount() const;
  int32_t currentPage() const { return page_; }
  void ScrollToPage(int32_t page, bool animated = true);

  // --- Rows ---
  int32_t itemsAlive() const { return alive_; }
  // Items whose row overlaps the list's rectangle.
  int32_t visibleCount() const;
  // The row showing `index`, or nullptr when that item is not alive.
  GameObject* ItemObject(int32_t index) const;
  // The item index of the row holding `object` (the row or anything in it), or -1.
  int32_t IndexOfItem(const GameObject* object) const;

  // --- From the event system ---
  bool draggable() const { return interactable() && isActiveAndEnabled(); }
  void BeginDrag();
  void Drag(Vector2 worldDelta);
  void EndDrag(bool glide);
  void Scroll(Vector2 wheelNotches);

 protected:
  void Update() override;

 private:
  struct Row {
    GameObject* object = nullptr;
    int32_t index = -1;  // -1: free (inactive)
  };

  Vector2 viewSize() const;
  float viewLength() const;
  float itemLength() const;
  float stride() const { return itemLength() + spacing_; }
  float pageLength() const { return viewLength(); }
  float PagePosition(int32_t page) const;
  int32_t NearestPage(float position) const;
  void StartSnap(int32_t page);
  void SettleOnPage(int32_t page);
  void Relayout(bool rebindAll);
  Row* RowFor(int32_t index);
  Row* FreeRow();
  void Place(const Row& row) const;

  ItemFactory factory_;
  Vector2 itemSize_{};
  Direction direction_ = Direction::Vertical;
  float spacing_ = 0;
  float padding_ = 0;
  bool paging_ = false;
  int32_t itemCount_ = 0;

  float scroll_ = 0;
  float velocity_ = 0;
  bool dragging_ = false;
  float dragThisFrame_ = 0;
  bool sampled_ = false;       // a velocity sample was taken in this drag
  bool skipMotion_ = false;    // the glide starts the frame after the release
  bool snapping_ = false;
  float snapFrom_ = 0, snapTo_ = 0, snapElapsed_ = 0;
  int32_t snapPage_ = 0;
  int32_t page_ = 0;
  int32_t dragStartPage_ = 0;

  std::vector<Row> rows_;
  int32_t alive_ = 0;
  Vector2 laidOutView_{-1, -1};  // view size of the last layout
};

}  // namespace tilefall::platform
