// The recycling scroll list (ui_scroll_list.h). Sections:
//   Set-up      item factory, direction, spacing and padding
//   Content     item count and rebinding
//   Position    scroll position, pages and snaps
//   Rows        which rows are alive, taking and placing them
//   Motion      drags, release speed, the wheel, glides and snaps each frame
#include "platform/ui/ui_scroll_list.h"

#include <algorithm>
#include <cmath>

#include "platform/frame_time.h"
#include "platform/game_object.h"
#include "platform/ui/widget.h"

namespace tilefall::platform {
namespace {

constexpr float kMaxFrameSeconds = 0.1f;  // a hitch does not throw a glide far
constexpr float kNewSampleWeight = 0.6f;  // of a frame's drag speed in the release speed

float FrameSeconds() { return std::min(Time::unscaledDeltaTime(), kMaxFrameSeconds); }
// NaN, infinity and negative lengths become 0, so the layout sums stay finite.
float Sane(float v) { return std::isfinite(v) && v > 0 ? v : 0; }
float EaseOutCubic(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

}  // namespace

// --- Set-up ---

void UIScrollList::SetItemFactory(ItemFactory factory, Vector2 itemSize) {
  // Rows from the previous factory are hidden and forgotten, so none of them is reused for the new
  // kind of item.
  for (Row& row : rows_)
    if (row.object) row.object->SetActive(false);
  rows_.clear();
  alive_ = 0;
  factory_ = std::move(factory);
  itemSize_ = {Sane(itemSize.x), Sane(itemSize.y)};
  Relayout(true);
}

void UIScrollList::SetDirection(Direction direction) {
  direction_ = direction;
  Relayout(false);
}

void UIScrollList::SetSpacing(float spacing) {
  spacing_ = Sane(spacing);
  Relayout(false);
}

void UIScrollList::SetPadding(float padding) {
  padding_ = Sane(padding);
  Relayout(false);
}

// --- Content ---

void UIScrollList::SetItemCount(int32_t count) {
  itemCount_ = std::max(0, count);
  // A shorter list may end before the current position, so the position is pulled back before rows
  // are chosen.
  scroll_ = std::clamp(scroll_, 0.0f, maxScrollPosition());
  Relayout(true);
}

void UIScrollList::Refresh() { Relayout(true); }

// --- Position ---

Vector2 UIScrollList::viewSize() const {
  const auto* widget = GetComponent<Widget>();
  return widget ? widget->size() : Vector2{};
}

float UIScrollList::viewLength() const {
  return direction_ == Direction::Vertical ? viewSize().y : viewSize().x;
}

float UIScrollList::itemLength() const { return direction_ == Direction::Vertical ? itemSize_.y : itemSize_.x; }

float UIScrollList::maxScrollPosition() const {
  if (itemCount_ == 0) return 0;
  // Ten items of 100 with spacing 10 and padding 20 take 40 + 1000 + 90 = 1130; a view of 500
  // leaves 630 to scroll.
  const float content = 2 * padding_ + itemCount_ * itemLength() + (itemCount_ - 1) * spacing_;
  return std::max(0.0f, content - viewLength());
}

void UIScrollList::SetScrollPosition(float position) {
  // An explicit position ends any glide or snap, which would otherwise move the list away again in
  // the next Update.
  velocity_ = 0;
  snapping_ = false;
  scroll_ = std::isfinite(position) ? std::clamp(position, 0.0f, maxScrollPosition()) : 0;
  Relayout(false);
}

void UIScrollList::ScrollToItem(int32_t index) {
  if (itemCount_ == 0) return;
  SetScrollPosition(padding_ + static_cast<float>(std::clamp(index, 0, itemCount_ - 1)) * stride());
}

int32_t UIScrollList::pageCount() const {
  const float length = pageLength();
  if (length <= 0) return 1;
  // The small slack absorbs float error: a quotient of 2.00001 still gives 3 pages, not 4.
  return 1 + static_cast<int32_t>(std::ceil(maxScrollPosition() / length - 1e-3f));
}

float UIScrollList::PagePosition(int32_t page) const {
  // The last page may be a partial one, so it stops at the end of the content.
  return std::min(static_cast<float>(page) * pageLength(), maxScrollPosition());
}

int32_t UIScrollList::NearestPage(float position) const {
  const float length = pageLength();
  if (length <= 0) return 0;
  return std::clamp(static_cast<int32_t>(std::lround(position / length)), 0, pageCount() - 1);
}

void UIScrollList::ScrollToPage(int32_t page, bool animated) {
  page = std::clamp(page, 0, pageCount() - 1);
  velocity_ = 0;
  if (animated) {
    StartSnap(page);
    return;
  }
  snapping_ = false;
  scroll_ = PagePosition(page);
  Relayout(false);
  // The page is reported after the rows are in place, so handlers see the final layout.
  SettleOnPage(page);
}

void UIScrollList::StartSnap(int32_t page) {
  snapping_ = true;
  snapFrom_ = scroll_;
  snapTo_ = PagePosition(page);
  snapElapsed_ = 0;
  snapPage_ = page;
}

void UIScrollList::SettleOnPage(int32_t page) {
  if (page == page_) return;
  // Stored before the handlers run, so a handler that asks for the same page again causes no
  // second call.
  page_ = page;
  InvokeAll(onPageChanged, page);
}

// --- Rows ---

int32_t UIScrollList::visibleCount() const {
  int32_t count = 0;
  for (const Row& row : rows_) {
    if (row.index < 0) continue;
    const float start = padding_ + row.index * stride();
    // Strict comparisons leave out a row that only touches the view's edge, as well as the spare
    // rows kept just outside it.
    if (start < scroll_ + viewLength() && start + itemLength() > scroll_) ++count;
  }
  return count;
}

GameObject* UIScrollList::ItemObject(int32_t index) const {
  for (const Row& row : rows_)
    if (row.index >= 0 && row.index == index) return row.object;
  return nullptr;
}

// Climbs from any descendant to the direct child of the list, then looks for the row owning it.
// Objects outside the list and rows not in use give -1.
int32_t UIScrollList::IndexOfItem(const GameObject* object) const {
  const GameObject* list = &gameObject();
  while (object && object->parent() != list) object = object->parent();
  if (!object) return -1;
  for (const Row& row : rows_)
    if (row.object == object) return row.index;
  return -1;
}

UIScrollList::Row* UIScrollList::RowFor(int32_t index) {
  for (Row& row : rows_)
    if (row.index == index) return &row;
  return nullptr;
}

// Prefers an idle row to a new object. A new row can move the vector's storage, so Row pointers
// taken earlier must not be used after this call. The caller sets the index and counts the row as
// alive.
UIScrollList::Row* UIScrollList::FreeRow() {
  for (Row& row : rows_)
    if (row.index < 0) return &row;
  GameObject* object = factory_ ? factory_(gameObject()) : nullptr;
  if (!object) return nullptr;
  rows_.push_back(Row{object, -1});
  return &rows_.back();
}

void UIScrollList::Place(const Row& row) const {
  const Vector2 view = viewSize();
  // Distance from the view's leading edge to the item's centre. With padding 20, length 100 and no
  // scroll, item 0 lies at 70; in a vertical view of 500 its y is 250 - 70 = 180.
  const float along = padding_ + row.index * stride() + itemLength() / 2 - scroll_;
  const Vector3 old = row.object->localPosition();
  if (direction_ == Direction::Vertical) row.object->SetLocalPosition({0, view.y / 2 - along, old.z});
  else row.object->SetLocalPosition({-view.x / 2 + along, 0, old.z});
}

// Every change of position, size or content ends here. Rows that left the range are released
// first, so the second loop can reuse them instead of asking the factory for more.
void UIScrollList::Relayout(bool rebindAll) {
  laidOutView_ = viewSize();
  // The items whose rows overlap the view, and one more on either side.
  int32_t lo = 0, hi = -1;
  const float length = itemLength(), step = stride();
  if (itemCount_ > 0 && step > 0 && factory_) {
    // With length 100, step 110, padding 20, scroll 250 and view 500, first is floor(130 / 110) +
    // 1 = 2 and last is ceil(730 / 110) - 1 = 6, so rows 1 to 7 are kept.
    const int32_t first = static_cast<int32_t>(std::floor((scroll_ - padding_ - length) / step)) + 1;
    const int32_t last = static_cast<int32_t>(std::ceil((scroll_ + viewLength() - padding_) / step)) - 1;
    lo = std::max(0, first - 1);
    hi = std::min(itemCount_ - 1, last + 1);
  }
  for (Row& row : rows_) {
    if (row.index >= 0 && (row.index < lo || row.index > hi)) {
      row.object->SetActive(false);
      row.index = -1;
      --alive_;
    }
  }
  for (int32_t index = lo; index <= hi; ++index) {
    Row* row = RowFor(index);
    const bool fresh = row == nullptr;
    if (fresh) {
      row = FreeRow();
      // When the factory yields no object, the remaining items go without rows until a later
      // layout.
      if (!row) break;
      row->index = index;
      row->object->SetActive(true);
      ++alive_;
    }
    Place(*row);
    // A row that keeps its index is only moved; binding it again is needed just when the content
    // may have changed.
    if ((fresh || rebindAll) && onBind) onBind(index, *row->object);
  }
}

// --- Motion ---

void UIScrollList::BeginDrag() {
  dragging_ = true;
  snapping_ = false;
  velocity_ = 0;
  dragThisFrame_ = 0;
  sampled_ = false;
  dragStartPage_ = page_;
}

void UIScrollList::Drag(Vector2 worldDelta) {
  if (!dragging_) return;
  // The content follows the finger: up (or left) moves further into the list.
  const float delta = direction_ == Direction::Vertical ? worldDelta.y : -worldDelta.x;
  if (!std::isfinite(delta)) return;
  // The full finger movement counts towards the speed, even where the position is held at an end.
  dragThisFrame_ += delta;
  scroll_ = std::clamp(scroll_ + delta, 0.0f, maxScrollPosition());
  Relayout(false);
}

void UIScrollList::EndDrag(bool glide) {
  if (!dragging_) return;
  dragging_ = false;
  // The release frame's own movement counts towards the speed.
  if (const float dt = FrameSeconds(); dt > 0 && dragThisFrame_ != 0) {
    const float sample = dragThisFrame_ / dt;
    // The first sample is taken whole; later ones are blended, so a speed of 1000 and a sample of
    // 500 give 700.
    velocity_ = sampled_ ? Lerp(velocity_, sample, kNewSampleWeight) : sample;
  }
  dragThisFrame_ = 0;
  if (!glide) velocity_ = 0;
  // The drag has already moved the content, so the next Update adds no glide or snap step on top.
  skipMotion_ = true;
  if (!paging_) return;
  int32_t target = NearestPage(scroll_);
  const float length = pageLength();
  // A fling goes to the next page boundary in its direction: at 620 with pages of 500, forward
  // gives page 2 and backward page 1.
  if (length > 0 && velocity_ > kFlingSpeed) target = static_cast<int32_t>(std::floor(scroll_ / length)) + 1;
  if (length > 0 && velocity_ < -kFlingSpeed) target = static_cast<int32_t>(std::ceil(scroll_ / length)) - 1;
  // However far the finger went, one drag turns at most one page from where it began.
  target = std::clamp(target, std::max(0, dragStartPage_ - 1), std::min(pageCount() - 1, dragStartPage_ + 1));
  velocity_ = 0;
  StartSnap(target);
}

void UIScrollList::Scroll(Vector2 notches) {
  // A horizontal list accepts both wheel axes, so an ordinary vertical wheel moves it too.
  const float turns = direction_ == Direction::Vertical ? -notches.y : notches.x - notches.y;
  if (turns == 0 || !std::isfinite(turns) || dragging_) return;
  if (paging_) {
    // Counting from the snap's target lets quick turns add up: a turn during a snap to page 2 aims
    // for page 3.
    const int32_t from = snapping_ ? snapPage_ : page_;
    ScrollToPage(from + (turns > 0 ? 1 : -1));
    return;
  }
  SetScrollPosition(scroll_ + turns * kWheelStep);
}

// One kind of motion runs per frame: a drag comes before a snap, and a snap before a glide.
void UIScrollList::Update() {
  const float dt = FrameSeconds();
  bool moved = false;
  if (dragging_) {
    if (dt > 0) {
      // A resting finger gives samples of 0, which bring 1000 down to 400 and then 160, so holding
      // still before release prevents a fling.
      const float sample = dragThisFrame_ / dt;
      velocity_ = sampled_ ? Lerp(velocity_, sample, kNewSampleWeight) : sample;
      sampled_ = true;
    }
    dragThisFrame_ = 0;
  } else if (skipMotion_) {
    skipMotion_ = false;
  } else if (snapping_) {
    snapElapsed_ += dt;
    const float t = Clamp01(snapElapsed_ / kSnapSeconds);
    // The last step uses the target itself, so no rounding error is left in the position.
    scroll_ = t >= 1 ? snapTo_ : Lerp(snapFrom_, snapTo_, EaseOutCubic(t));
    moved = true;
    if (t >= 1) {
      // Cleared before the page handlers run, so a snap started by one of them is kept.
      snapping_ = false;
      SettleOnPage(snapPage_);
    }
  } else if (velocity_ != 0) {
    const float max = maxScrollPosition();
    scroll_ += velocity_ * dt;
    // Exponential decay makes the slowdown over a given time independent of the frame rate.
    velocity_ *= std::exp(-kDeceleration * dt);
    if (scroll_ <= 0 || scroll_ >= max) velocity_ = 0;  // the glide stops at either end
    scroll_ = std::clamp(scroll_, 0.0f, max);
    // The decay alone would never quite reach zero, and rows would be laid out every frame.
    if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
    moved = true;
  }
  // A resized view needs new rows and positions even when nothing scrolls.
  if (moved || !(viewSize() == laidOutView_)) Relayout(false);
}

}  // namespace tilefall::platform
