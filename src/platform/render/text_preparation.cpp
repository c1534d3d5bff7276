/*
 * Spreads the work of turning label texts into pixels over several frames. Requests go to the most
 * recently made live instance, which keeps one per root and works through them in Run, held roots
 * first. A root with no label left to prepare leaves the list, and its callback runs only after
 * the held list is rebuilt, so that it finds the root already released.
 */
#include "platform/render/text_preparation.h"

#include <SDL.h>

#include <algorithm>

#include "platform/game_object.h"
#include "platform/render/label_painter.h"
#include "platform/render/render_view.h"
#include "platform/ui/ui_label.h"

namespace tilefall::platform {

std::vector<TextPreparation*>& TextPreparation::Live() {
  static std::vector<TextPreparation*> live;
  return live;
}

TextPreparation::TextPreparation(LabelPainter& labels) : labels_(labels) { Live().push_back(this); }

// Leaves the live list first: a `shown` that asks for another hold then reaches an older instance
// or is called at once, and does not change the requests being walked here.
TextPreparation::~TextPreparation() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  for (Request& r : requests_) {
    const auto root = r.root.lock();
    if (r.hold && r.shown && root && !root->IsDestroyed()) r.shown();
  }
}

void TextPreparation::HoldUntilPrepared(GameObject& root, std::function<void()> shown) {
  if (Live().empty()) {
    if (shown) shown();
    return;
  }
  Live().back()->Add(root, std::move(shown), true);
}

void TextPreparation::PrepareAhead(GameObject& root) {
  if (!Live().empty()) Live().back()->Add(root, nullptr, false);
}

void TextPreparation::Add(GameObject& root, std::function<void()> shown, bool hold) {
  const auto same = [&root](const Request& r) { return r.root.lock().get() == &root; };
  auto it = std::find_if(requests_.begin(), requests_.end(), same);
  if (it == requests_.end()) {
    requests_.push_back({root.Weak(), std::move(shown), hold});
  } else if (hold) {
    // A hold takes over an earlier PrepareAhead for the same root; a PrepareAhead for a root
    // already held changes nothing.
    it->hold = true;
    it->shown = std::move(shown);
  }
  // Held roots first: what someone waits to see before what may be seen later.
  std::stable_partition(requests_.begin(), requests_.end(), [](const Request& r) { return r.hold; });
  RefreshHeld();
}

void TextPreparation::RefreshHeld() {
  held_.clear();
  for (const Request& r : requests_)
    if (r.hold)
      if (auto object = r.root.lock()) held_.push_back(object.get());
}

bool TextPreparation::Holds(const GameObject& object) const {
  return std::find(held_.begin(), held_.end(), &object) != held_.end();
}

// The first label of a Run passes even on a budget of 0, so a root gets ready over the frames
// however small the budget is.
bool TextPreparation::OverBudget() { return preparedOne_ && SDL_GetPerformanceCounter() >= deadline_; }

bool TextPreparation::PrepareBelow(const GameObject& object, bool isRoot) {
  // A root is prepared whether it is shown yet or not; below it, only what would show with it.
  if (object.IsDestroyed() || (!isRoot && !object.activeSelf())) return true;
  bool done = true;
  for (const auto& c : object.components()) {
    const auto* label = dynamic_cast<const UILabel*>(c.get());
    if (!label || c->IsDestroyed() || !label->enabled() || label->text().empty()) continue;
    const std::optional<RenderView> view = ViewOfObject(object, viewport_);
    // A label with no view or no positive scale counts as done, so it cannot keep its root held.
    if (!view || !(view->pixelsPerUnit > 0) || labels_.IsPrepared(*label, view->pixelsPerUnit)) continue;
    if (OverBudget()) {
      done = false;
      continue;
    }
    labels_.Prepare(*label, view->pixelsPerUnit);
    preparedOne_ = true;
  }
  for (const auto& child : object.children())
    if (!PrepareBelow(*child, false)) done = false;
  return done;
}

void TextPreparation::Run(const DesignViewport& viewport, double budgetSeconds) {
  if (requests_.empty()) return;
  viewport_ = viewport;
  preparedOne_ = false;
  const double ticks = std::max(0.0, budgetSeconds) * static_cast<double>(SDL_GetPerformanceFrequency());
  const uint64_t now = SDL_GetPerformanceCounter();
  // Clamped, because converting a double too large for uint64_t is undefined and the sum could
  // wrap. At 1000 ticks a second, 0.004 s adds 4.
  deadline_ = ticks >= static_cast<double>(UINT64_MAX - now) ? UINT64_MAX : now + static_cast<uint64_t>(ticks);

  // The finished requests leave the list before any `shown` runs: it may ask again.
  std::vector<std::function<void()>> shown;
  for (auto it = requests_.begin(); it != requests_.end();) {
    const auto root = it->root.lock();
    if (!root || root->IsDestroyed()) {
      // A root that is gone is dropped without calling its `shown`.
      it = requests_.erase(it);
      continue;
    }
    if (!PrepareBelow(*root, true)) {
      ++it;
      continue;
    }
    if (it->shown) shown.push_back(std::move(it->shown));
    it = requests_.erase(it);
  }
  RefreshHeld();
  for (auto& call : shown) call();
}

}  // namespace tilefall::platform
