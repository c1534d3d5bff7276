#pragma once
// Lives refill over time: one life per `secondsPerLife` (configuration, default
// 300 s) up to the profile's MaxLife. While the game runs a countdown ticks once
// per second in the manager's own scheduler and announces `TimeLifeCountDown`
// (data: int32_t seconds to the next life, 0 when full); when the game starts or
// returns from the background the lives due since the stored countdown start are
// caught up. Lives are shown and rewarded, never spent.
#include <cstdint>
#include <memory>

#include "core/messaging/message.h"
#include "platform/routine.h"
#include "platform/singleton.h"

namespace tilefall {

namespace platform {
class RoutineScheduler;
}

class LivesManager : public platform::SingletonMono<LivesManager> {
 public:
  static constexpr int32_t kDefaultSecondsPerLife = 300;
  static constexpr float kTickSeconds = 1.0f;

  // After the profile has loaded: scheduler, catch-up, and the LifeChanged listener.
  void Initialize();
  // Catch-up from the stored countdown start, then the countdown when not full.
  void SetupCountdown();
  // Counts `seconds` down to the next life; stores when the running interval began.
  void StartCountDown(int32_t seconds);
  // A life gained below the maximum starts the next interval.
  void OnUserLifeChanged(const Message& message);

  bool CanPlaySong() const;
  void SetNextPlayFree() { isNextPlayFree = true; }
  bool IsNextPlayFree() const { return isNextPlayFree; }
  void ReduceLife() { isNextPlayFree = false; }  // the count itself never goes down
  // Adds lives with no upper bound (`limitbreak` changes nothing).
  void IncreaseLife(int32_t value, bool limitbreak = false);

  int32_t CurrentLife() const;
  void SetCurrentLife(int32_t value);
  int32_t MaxLife() const;

  bool IsCountingDown() const { return isCountingDown; }
  int32_t SecondsRemaining() const { return secondsRemaining; }

  platform::RoutineScheduler* timingInstance = nullptr;
  bool isCountingDown = false;
  int32_t secondsRemaining = 0;
  std::shared_ptr<Message> timeCountDownMessage = std::make_shared<Message>(MessageBusType::TimeLifeCountDown);
  bool isNextPlayFree = false;
  int32_t versionLiveCowndown = 0;

 protected:
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  platform::Routine CountDown(int32_t version);
  platform::RoutineScheduler& Scheduler();
  void AnnounceRemaining();

  bool initialized_ = false;
  bool subscribed_ = false;
};

}  // namespace tilefall
