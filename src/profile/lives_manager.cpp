/*
 * Refills lives from wall-clock time, both in bulk and second by second. ProfileHelper holds the
 * life count and the start of the running interval; SetupCountdown turns the time since that start
 * into whole lives and hands the rest to StartCountDown, which stores a matching start and
 * launches the CountDown routine. At zero the routine adds a life through ProfileHelper, whose
 * LifeChanged message leads back to OnUserLifeChanged and so to the next interval while lives are
 * below the maximum. isCountingDown and versionLiveCowndown decide which routine may go on.
 */
#include "profile/lives_manager.h"

#include <cmath>
#include <limits>

#include "core/game_manager.h"
#include "core/messaging/message_bus.h"
#include "core/time_helpers.h"
#include "platform/game_object.h"
#include "platform/routine_scheduler.h"
#include "profile/profile_helper.h"

namespace tilefall {
namespace {

GameConfigModel* Config() { return &GameManager::Instance().GameConfigs(); }

}  // namespace

void LivesManager::Initialize() {
  Scheduler();
  initialized_ = true;
  // Runs before the subscription below, so on the first call lives added by the catch-up do not
  // also reach OnUserLifeChanged.
  SetupCountdown();
  if (!subscribed_) {
    subscribed_ = true;
    MessageBus::Instance().Subscribe(MessageBusType::LifeChanged, MessageHandler(this, &LivesManager::OnUserLifeChanged));
  }
}

platform::RoutineScheduler& LivesManager::Scheduler() {
  if (!timingInstance) {
    timingInstance = gameObject().AddComponent<platform::RoutineScheduler>();
    timingInstance->SetSlowUpdatePeriod(kTickSeconds);
  }
  return *timingInstance;
}

void LivesManager::SetupCountdown() {
  isCountingDown = false;
  secondsRemaining = 0;
  GameConfigModel* config = Config();
  if (!config) return;
  if (config->secondsPerLife <= 0) config->secondsPerLife = kDefaultSecondsPerLife;
  const int64_t perLife = config->secondsPerLife;

  ProfileHelper& profile = ProfileHelper::Instance();
  double elapsed = static_cast<double>(SecondsSinceEpoch()) - profile.LastLifeCountdownUnixTimeStamp();
  if (!(elapsed > 0)) elapsed = 0;  // also a stored start that is not a number
  // A start so far back (or infinitely so, from a damaged file) that more lives
  // are due than any profile holds refills them all; the count is capped before
  // it becomes an integer, which would be undefined beyond int64 range.
  constexpr double kMaxDue = static_cast<double>(std::numeric_limits<int32_t>::max());
  if (elapsed / static_cast<double>(perLife) >= kMaxDue) {
    const int32_t max = profile.MaxLife();
    if (profile.CurrentLife() < max) profile.SetCurrentLife(max);
    elapsed = 0;
  }
  if (elapsed > 0) {
    // Counted in 64 bits: a start of 0 (never counted) lies decades back.
    const int64_t due = static_cast<int64_t>(std::floor(elapsed / static_cast<double>(perLife)));
    // With 300 s per life, 750 s give 2 lives and leave 150 s for the countdown; a profile already
    // above the maximum keeps its extra lives.
    if (due >= 1) {
      const int64_t lives = profile.CurrentLife();
      const int64_t max = profile.MaxLife();
      if (lives + due > max) {
        if (lives < max) profile.SetCurrentLife(static_cast<int32_t>(max));
      } else {
        profile.SetCurrentLife(static_cast<int32_t>(lives + due));
      }
      elapsed -= static_cast<double>(due * perLife);
    }
  }
  if (profile.CurrentLife() < profile.MaxLife()) {
    StartCountDown(static_cast<int32_t>(perLife - static_cast<int64_t>(std::floor(elapsed))));
  } else {
    timeCountDownMessage->data = int32_t{0};
    MessageBus::Annouce(timeCountDownMessage);
  }
}

void LivesManager::StartCountDown(int32_t seconds) {
  GameConfigModel* config = Config();
  const int32_t perLife = config && config->secondsPerLife > 0 ? config->secondsPerLife : kDefaultSecondsPerLife;
  isCountingDown = true;
  secondsRemaining = seconds;
  // Back-dates the start by the part already served: 120 of 300 s left stores now minus 180, so a
  // later SetupCountdown picks up at the same point.
  ProfileHelper::Instance().SetLastLifeCountdownUnixTimeStamp(static_cast<double>(SecondsSinceEpoch()) -
                                                              static_cast<double>(perLife - seconds));
  // A routine started earlier holds the old number and ends at its next wake, so two never count
  // at once.
  ++versionLiveCowndown;
  Scheduler().StartRoutine(CountDown(versionLiveCowndown), platform::ScheduleStage::SlowUpdate);
}

platform::Routine LivesManager::CountDown(int32_t version) {
  while (true) {
    co_await platform::NextFrame();  // the next slow-update period: one second
    if (!isCountingDown || version != versionLiveCowndown) co_return;
    secondsRemaining -= 1;
    timeCountDownMessage->data = secondsRemaining;
    if (secondsRemaining <= 0) {
      // Cleared before IncreaseLife, because OnUserLifeChanged ignores changes during a countdown
      // and the next interval would not start.
      isCountingDown = false;
      secondsRemaining = 0;
      timeCountDownMessage->data = int32_t{0};
      IncreaseLife(1);
    }
    MessageBus::Annouce(timeCountDownMessage);
    // If OnUserLifeChanged has started a new interval by now, this loop goes round once more and
    // the version check ends it.
    if (!isCountingDown) co_return;
  }
}

void LivesManager::OnUserLifeChanged(const Message&) {
  GameConfigModel* config = Config();
  if (!config || isCountingDown) return;
  if (CurrentLife() < MaxLife())
    StartCountDown(config->secondsPerLife > 0 ? config->secondsPerLife : kDefaultSecondsPerLife);
}

bool LivesManager::CanPlaySong() const { return isNextPlayFree || CurrentLife() > 0; }

void LivesManager::IncreaseLife(int32_t value, bool) { SetCurrentLife(CurrentLife() + value); }

int32_t LivesManager::CurrentLife() const { return ProfileHelper::Instance().CurrentLife(); }
void LivesManager::SetCurrentLife(int32_t value) { ProfileHelper::Instance().SetCurrentLife(value); }
int32_t LivesManager::MaxLife() const { return ProfileHelper::Instance().MaxLife(); }

void LivesManager::OnApplicationPause(bool paused) {
  // Time spent in the background is counted from the stored start, not from ticks.
  if (!paused && initialized_) SetupCountdown();
}

void LivesManager::OnDestroy() {
  if (subscribed_ && MessageBus::IsInstanceValid())
    MessageBus::Instance().Unsubscribe(MessageBusType::LifeChanged,
                                       MessageHandler(this, &LivesManager::OnUserLifeChanged));
  subscribed_ = false;
}

}  // namespace tilefall
