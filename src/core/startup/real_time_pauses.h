#pragma once
// The start-up's short pauses, on the real clock and end to end. A routine only
// resumes at a frame, so each pause of 0.01–0.05 s would end at the first frame
// after it and a chain of them would pay a frame's rounding once for each. Here
// a pause asked for in the frame where the one before it ended counts from when
// that one was due, not from the frame that noticed it, and a pause already over
// when it is asked for costs no frame at all: a chain of pauses is late by less
// than one frame in all. Times are the engine's real time, so tests step them on
// the manual clock.
#include <cstdint>
#include <memory>

#include "platform/routine.h"

namespace tilefall {

class RealTimePauses {
  struct Last {
    double due = 0;              // real time the last pause ended at
    int64_t endedInFrame = -1;   // the frame that noticed its end
  };

 public:
  // Awaited in a routine: `co_await pauses.For(0.01);`
  class Pause {
   public:
    bool await_ready() const noexcept;
    void await_suspend(platform::Routine::Handle h) const;
    void await_resume() const noexcept;
    double due() const { return due_; }

   private:
    friend class RealTimePauses;
    Pause(std::shared_ptr<Last> last, double due) : last_(std::move(last)), due_(due) {}
    std::shared_ptr<Last> last_;  // shared: a routine may outlive the component that holds the pauses
    double due_;
  };

  // A pause of `seconds` after the last one (see above), or from now.
  Pause For(double seconds);

 private:
  std::shared_ptr<Last> last_ = std::make_shared<Last>();
};

}  // namespace tilefall
