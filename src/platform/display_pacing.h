#pragma once
// Whether the display paces the frame loop. SDL's answer (the renderer reports
// vsync) is taken at once, so the first frame waits for no probe; the frames
// then confirm it. A display that paces presents never returns a run of frames
// much faster than it refreshes, so such a run means the driver took the vsync
// flag without waiting (virtual displays, some remote desktops), and from then
// on the frame limiter paces the loop.
namespace tilefall::platform {

class DisplayPacing {
 public:
  static constexpr int kShortFramesInARow = 8;       // a hitch or a queued frame is never this many
  static constexpr double kPacedShare = 0.75;        // of the refresh period: shorter was not waited for
  static constexpr double kFastestRefreshRate = 200;  // no display refreshes faster: the bound when its rate is unknown

  // `vsyncReported`: the renderer says it presents with vsync. `refreshRate`: the
  // display's refreshes a second, 0 when SDL does not know.
  DisplayPacing(bool vsyncReported, int refreshRate);

  // Whether the loop can leave its pace to the display now.
  bool DisplayPaces() const { return paces_; }
  // One frame of the loop took `seconds` (from its start to the next one's) while
  // the display was left to pace it.
  void OnPacedFrame(double seconds);
  // The shortest frame a pacing display gives.
  double shortestPacedFrame() const { return shortestPacedFrame_; }

 private:
  double shortestPacedFrame_;
  int shortInARow_ = 0;
  bool paces_;
};

}  // namespace tilefall::platform
