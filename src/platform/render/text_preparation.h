#pragma once
// Texts rasterised ahead of the frame that first shows them, so that a popup or
// a panel that appears does not turn all its texts into pixels in one frame.
// Screens ask; the renderer that draws (SceneRenderer) does the work at the
// start of its frames, within a time budget per frame. With no renderer
// drawing (headless) nothing is held and nothing is prepared.
#include <functional>
#include <memory>
#include <vector>

#include "platform/render/design_viewport.h"

namespace tilefall::platform {

class GameObject;
class LabelPainter;

class TextPreparation {
 public:
  // Keeps `root` and everything below it out of the drawn frames until every
  // label under it is rasterised, then calls `shown` just before the first
  // frame that draws it (at once when no renderer draws). Asked again for the
  // same root, the later `shown` replaces the earlier.
  static void HoldUntilPrepared(GameObject& root, std::function<void()> shown);
  // Rasterises the labels under `root`, shown yet or not, in the budget the
  // held roots leave; holds nothing.
  static void PrepareAhead(GameObject& root);

  // --- For the renderer that owns it ---
  explicit TextPreparation(LabelPainter& labels);
  // Roots still held are let go: their `shown` runs.
  ~TextPreparation();
  TextPreparation(const TextPreparation&) = delete;
  TextPreparation& operator=(const TextPreparation&) = delete;

  // Rasterises waiting labels for up to `budgetSeconds` (at least one label
  // when any waits) and lets go of the roots that are ready, calling their `shown`.
  void Run(const DesignViewport& viewport, double budgetSeconds);
  // Whether `object` is a root held back from drawing.
  bool Holds(const GameObject& object) const;
  bool holdsAny() const { return !held_.empty(); }

 private:
  struct Request {
    std::weak_ptr<GameObject> root;
    std::function<void()> shown;
    bool hold = false;
  };
  // Prepares labels of `object` and below while the budget lasts; false when
  // some label is left unprepared.
  bool PrepareBelow(const GameObject& object, bool isRoot);
  bool OverBudget();
  void Add(GameObject& root, std::function<void()> shown, bool hold);
  void RefreshHeld();

  // The live ones, in the order made; the last takes the requests.
  static std::vector<TextPreparation*>& Live();
  LabelPainter& labels_;
  std::vector<Request> requests_;  // held roots first, in the order asked
  std::vector<const GameObject*> held_;
  DesignViewport viewport_;
  uint64_t deadline_ = 0;  // performance counter
  bool preparedOne_ = false;
};

}  // namespace tilefall::platform
