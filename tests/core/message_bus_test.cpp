/*
 * Checks a bus that queues announced messages and hands them to subscribed handlers on a later
 * frame, in order and within a time budget per frame. Dispatching directly, or sending with the
 * immediate flag, skips the queue and calls the handlers before returning. Most tests subscribe,
 * announce, step frames and compare what a shared Recorder noted. The budget tests swap the bus's
 * clock for a variable that the handlers move forward, so their counts don't depend on the speed
 * of the machine.
 */
#include "core/messaging/message_bus.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/debug.h"
#include "support/world_fixture.h"

namespace tilefall {
namespace {

using platform::LogCapture;

// Records what each handler saw, in call order.
struct Recorder {
  std::vector<std::string> calls;
  // The handler's identity is this recorder and the tag; the name serves just for the log of
  // calls. The callable holds a pointer to the recorder, which must therefore outlive the
  // subscription.
  MessageHandler Named(const std::string& name, int tag) {
    return MessageHandler(this, tag, [this, name](const Message& m) {
      std::string entry = name + ":" + MessageBusTypeName(m.messageType);
      // DataAs gives null when the data is of another type or absent, so an entry ends after the
      // kind unless it carries text or a number: "a:DiamondChanged", but
      // "a:LanguageChanged:French".
      if (const auto* text = m.DataAs<std::string>()) entry += ":" + *text;
      if (const auto* number = m.DataAs<int32_t>()) entry += ":" + std::to_string(*number);
      calls.push_back(entry);
    });
  }
};

// Subscribed through a member function, without a tag: two screens share the method and are told
// apart by their address.
struct Screen {
  int seen = 0;
  void OnDiamondChanged(const Message&) { ++seen; }
};

// Posts a message from its Update, i.e. in the middle of a frame.
class Poster : public platform::Component {
 public:
  std::vector<int64_t> postedInFrame;
 protected:
  void Update() override {
    // The list doubles as the flag for having posted, so later frames add no further messages.
    if (!postedInFrame.empty()) return;
    postedInFrame.push_back(platform::Engine::Instance().Time().frameCount);
    MessageBus::Annouce(MessageBusType::LifeChanged);
  }
};

class MessageBusTest : public testing::WorldTest {
 protected:
  // The bus lives in the world and goes with it on a reset, so it is initialised after the base
  // class has set the world up.
  void SetUp() override {
    WorldTest::SetUp();
    MessageBus::Instance().Initialize();
  }
  MessageBus& bus() { return MessageBus::Instance(); }
  Recorder rec;
};

TEST_F(MessageBusTest, AnnoucedMessagesArriveInOrderOnALaterFrame) {
  bus().Subscribe(MessageBusType::DiamondChanged, rec.Named("a", 1));
  bus().Subscribe(MessageBusType::LanguageChanged, rec.Named("a", 2));
  MessageBus::Annouce(MessageBusType::DiamondChanged);
  MessageBus::Annouce(MessageBusType::LanguageChanged, std::string("French"));
  // A ready-made message joins the same queue as one announced by kind, behind those already
  // waiting.
  MessageBus::Annouce(std::make_shared<Message>(MessageBusType::DiamondChanged));
  EXPECT_TRUE(rec.calls.empty());
  EXPECT_EQ(bus().PendingCount(), 3u);

  StepFrames(1);
  EXPECT_EQ(rec.calls,
            (std::vector<std::string>{"a:DiamondChanged", "a:LanguageChanged:French", "a:DiamondChanged"}));
  EXPECT_EQ(bus().PendingCount(), 0u);
}

TEST_F(MessageBusTest, AMessagePostedDuringAFrameWaitsForTheNextOne) {
  bus().Subscribe(MessageBusType::LifeChanged, rec.Named("menu", 1));
  auto* poster = engine().CreateObject("poster")->AddComponent<Poster>();
  // This frame runs the poster's Update, which queues the message; the handler must stay uncalled
  // until the next step.
  StepFrames(1);
  ASSERT_EQ(poster->postedInFrame.size(), 1u);
  EXPECT_TRUE(rec.calls.empty());
  StepFrames(1);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"menu:LifeChanged"});
}

TEST_F(MessageBusTest, ImmediateDeliveryCallsHandlersBeforeReturning) {
  bus().Subscribe(MessageBusType::ExpIncreased, rec.Named("bar", 1));
  // The second argument asks for delivery on the spot, so no frame is stepped before the check.
  bus().SendMessage(std::make_shared<Message>(MessageBusType::ExpIncreased, int32_t{40}), true);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"bar:ExpIncreased:40"});
  bus().DispatchMessage(Message(MessageBusType::ExpIncreased, int32_t{2}));
  EXPECT_EQ(rec.calls.size(), 2u);
  StepFrames(2);
  EXPECT_EQ(rec.calls.size(), 2u);  // nothing was queued
}

TEST_F(MessageBusTest, HandlersRunInSubscriptionOrderAndUnsubscribeRemovesTheFirstMatch) {
  Screen first, second;
  bus().Subscribe(MessageBusType::DiamondChanged, MessageHandler(&first, &Screen::OnDiamondChanged));
  bus().Subscribe(MessageBusType::DiamondChanged, MessageHandler(&second, &Screen::OnDiamondChanged));
  bus().Subscribe(MessageBusType::DiamondChanged, MessageHandler(&first, &Screen::OnDiamondChanged));
  bus().DispatchMessage(Message(MessageBusType::DiamondChanged));
  EXPECT_EQ(first.seen, 2);  // subscribed twice: called twice
  EXPECT_EQ(second.seen, 1);

  // One of the two entries for first goes and the other stays, so the next dispatch adds one to
  // both counts: 2 becomes 3 and 1 becomes 2.
  bus().Unsubscribe(MessageBusType::DiamondChanged, MessageHandler(&first, &Screen::OnDiamondChanged));
  bus().DispatchMessage(Message(MessageBusType::DiamondChanged));
  EXPECT_EQ(first.seen, 3);
  EXPECT_EQ(second.seen, 2);

  bus().Unsubscribe(MessageBusType::DiamondChanged, MessageHandler(&second, &Screen::OnDiamondChanged));
  // With no entry left for second, this must not take away the remaining one for first. The last
  // dispatch confirms it: first reaches 4 while second stays at 2.
  bus().Unsubscribe(MessageBusType::DiamondChanged, MessageHandler(&second, &Screen::OnDiamondChanged));  // not there
  bus().Unsubscribe(MessageBusType::LifeChanged, MessageHandler(&first, &Screen::OnDiamondChanged));     // no list
  bus().DispatchMessage(Message(MessageBusType::DiamondChanged));
  EXPECT_EQ(first.seen, 4);
  EXPECT_EQ(second.seen, 2);
  EXPECT_EQ(bus().HandlerCount(MessageBusType::DiamondChanged), 1u);
}

TEST_F(MessageBusTest, HandlerIdentityIsOwnerAndTagForCallables) {
  bus().Subscribe(MessageBusType::LifeChanged, rec.Named("x", 1));
  bus().Subscribe(MessageBusType::LifeChanged, rec.Named("y", 2));
  Recorder other;
  bus().Unsubscribe(MessageBusType::LifeChanged, other.Named("x", 1));  // another owner: not the same
  // The callable is null because removal compares owner and tag alone. This matches "x", although
  // it was subscribed with a real callable.
  bus().Unsubscribe(MessageBusType::LifeChanged, MessageHandler(&rec, 1, nullptr));
  bus().DispatchMessage(Message(MessageBusType::LifeChanged));
  EXPECT_EQ(rec.calls, std::vector<std::string>{"y:LifeChanged"});
}

TEST_F(MessageBusTest, KeptMessagesCarryTheirDataAtDeliveryAndRepostsAreDeliveredAgain) {
  bus().Subscribe(MessageBusType::TimeLifeCountDown, rec.Named("menu", 1));
  auto tick = std::make_shared<Message>(MessageBusType::TimeLifeCountDown);
  tick->data = int32_t{10};
  MessageBus::Annouce(tick);
  // The queue holds the shared message, not a copy, so this also changes the post already waiting:
  // both deliveries say 9, not 10 and then 9. A sender that needs distinct values must make a new
  // message for each.
  tick->data = int32_t{9};
  MessageBus::Annouce(tick);
  StepFrames(1);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"menu:TimeLifeCountDown:9", "menu:TimeLifeCountDown:9"}));
}

TEST_F(MessageBusTest, TheBudgetSpreadsABurstOverFrames) {
  double now = 100.0;
  bus().SetTimeSource([&] { return now; });
  int delivered = 0;
  // Each handler takes 10 ms: two fit in the 16.7 ms budget of a frame.
  bus().Subscribe(MessageBusType::SongRecordChanged, MessageHandler(&rec, 1, [&](const Message&) {
                    ++delivered;
                    now += 0.010;
                  }));
  // Traced on the fake clock: after one message 10 ms are used and a second may go; after two, 20
  // ms exceed the budget and the frame stops. Five messages thus go out as 2, 2 and 1, and the
  // fourth frame finds nothing.
  for (int i = 0; i < 5; ++i) MessageBus::Annouce(MessageBusType::SongRecordChanged);

  std::vector<int> perFrame;
  for (int frame = 0; frame < 4; ++frame) {
    const int before = delivered;
    StepFrames(1);
    perFrame.push_back(delivered - before);
  }
  EXPECT_EQ(perFrame, (std::vector<int>{2, 2, 1, 0}));
  // The budget last ran out after the fourth delivery, at 100.00 + 4 x 0.01. The third frame
  // emptied the queue at 100.05 without a break, so that time is not recorded.
  EXPECT_DOUBLE_EQ(bus().lastBreakTime(), 100.04);
}

TEST_F(MessageBusTest, OneSlowHandlerStillLetsOneMessageThroughPerFrame) {
  double now = 0.0;
  bus().SetTimeSource([&] { return now; });
  int delivered = 0;
  bus().Subscribe(MessageBusType::UserDataChanged, MessageHandler(&rec, 1, [&](const Message&) {
                    ++delivered;
                    now += 0.5;  // far over the budget
                  }));
  for (int i = 0; i < 3; ++i) MessageBus::Annouce(MessageBusType::UserDataChanged);
  StepFrames(1);
  // One handler alone overruns the budget, yet the queue still shrinks by a message per frame.
  // Slow handlers delay the others but cannot block them for good.
  EXPECT_EQ(delivered, 1);
  StepFrames(1);
  EXPECT_EQ(delivered, 2);

  bus().SetFrameBudget(10.0);  // a larger budget drains the rest at once
  StepFrames(1);
  EXPECT_EQ(delivered, 3);
}

TEST_F(MessageBusTest, AThrowingHandlerIsLoggedAndDeliveryGoesOn) {
  // A clock that stands still: the frame's budget never runs out, however long a
  // throw and its log take on a busy machine, so both messages go in one frame.
  bus().SetTimeSource([] { return 0.0; });
  LogCapture log;
  bus().Subscribe(MessageBusType::DiamondChanged, MessageHandler(&rec, 1, [](const Message&) {
                    throw std::runtime_error("label missing");
                  }));
  // Subscribed behind the throwing handler, so its entry proves that the same message goes on to
  // the remaining handlers, not just that the next message is delivered.
  bus().Subscribe(MessageBusType::DiamondChanged, rec.Named("after", 2));
  // An int has no what() text, so the logged line for this one ends after the kind.
  bus().Subscribe(MessageBusType::LifeChanged, MessageHandler(&rec, 3, [](const Message&) { throw 42; }));
  bus().Subscribe(MessageBusType::LifeChanged, rec.Named("after", 4));
  MessageBus::Annouce(MessageBusType::DiamondChanged);
  MessageBus::Annouce(MessageBusType::LifeChanged);
  StepFrames(1);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"after:DiamondChanged", "after:LifeChanged"}));
  EXPECT_TRUE(log.Contains("MessageBus: a handler of DiamondChanged failed: label missing"));
  EXPECT_TRUE(log.Contains("MessageBus: a handler of LifeChanged failed"));

  MessageBus::Annouce(MessageBusType::DiamondChanged);  // the delivery keeps running
  StepFrames(1);
  EXPECT_EQ(rec.calls.size(), 3u);
}

TEST_F(MessageBusTest, UnsubscribingDuringDeliveryNeitherSkipsNorCallsTheRemoved) {
  const auto type = MessageBusType::LanguageChanged;
  // Changes the handler list while the bus is walking through it. Removing the entry being called
  // moves the later ones forward, so a plain index would step over "next"; removing tag 3 must
  // take effect although this delivery has already begun.
  MessageHandler self(&rec, 1, [&](const Message&) {
    rec.calls.push_back("self");
    bus().Unsubscribe(type, MessageHandler(&rec, 1, nullptr));  // removes itself
    bus().Unsubscribe(type, MessageHandler(&rec, 3, nullptr));  // and one not yet called
  });
  bus().Subscribe(type, self);
  bus().Subscribe(type, rec.Named("next", 2));
  bus().Subscribe(type, rec.Named("removed", 3));
  bus().Subscribe(type, rec.Named("last", 4));

  bus().DispatchMessage(Message(type));
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"self", "next:LanguageChanged", "last:LanguageChanged"}));
  EXPECT_EQ(bus().HandlerCount(type), 2u);
  // Cleared so that the queued delivery is judged by itself: the two removals must still hold
  // there.
  rec.calls.clear();
  MessageBus::Annouce(type);
  StepFrames(1);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"next:LanguageChanged", "last:LanguageChanged"}));
}

TEST_F(MessageBusTest, HandlersAddedOrPostingDuringDeliveryFollowTheRules) {
  const auto type = MessageBusType::FriendsLoaded;
  // Limits the handler to one extra subscription, however often it is called.
  bool added = false;
  bus().Subscribe(type, MessageHandler(&rec, 1, [&](const Message&) {
                    rec.calls.push_back("first");
                    if (!added) {
                      added = true;
                      bus().Subscribe(type, rec.Named("late", 2));  // called in this same delivery
                    }
                    MessageBus::Annouce(MessageBusType::UserDataLinked);  // only queued
                  }));
  bus().Subscribe(MessageBusType::UserDataLinked, rec.Named("linked", 3));
  MessageBus::Annouce(type);
  StepFrames(1);
  EXPECT_EQ(rec.calls, (std::vector<std::string>{"first", "late:FriendsLoaded"}));
  // The message posted by the handler is still waiting after the frame that posted it, so handlers
  // that announce to one another cannot keep a single frame going endlessly.
  EXPECT_EQ(bus().PendingCount(), 1u);
  StepFrames(1);
  EXPECT_EQ(rec.calls.back(), "linked:UserDataLinked");
}

TEST_F(MessageBusTest, MessagesWithoutHandlersAndAbsentMessagesAreDropped) {
  LogCapture log;
  MessageBus::Annouce(MessageBusType::Evt_Room_Chat);
  // An absent message is logged and not queued, whereas the chat message above is queued and then
  // dropped on delivery for want of handlers.
  bus().SendMessage(nullptr);
  // An empty handler is refused when subscribing, so delivery has no empty callable to run and the
  // handler count stays 0.
  bus().Subscribe(MessageBusType::LifeChanged, MessageHandler());
  StepFrames(1);
  EXPECT_EQ(bus().PendingCount(), 0u);
  EXPECT_TRUE(log.Contains("MessageBus: ignoring an absent message"));
  EXPECT_TRUE(log.Contains("MessageBus: ignoring an empty handler for LifeChanged"));
  EXPECT_EQ(bus().HandlerCount(MessageBusType::LifeChanged), 0u);
}

TEST_F(MessageBusTest, ALongQueueGrowsAndKeepsItsOrder) {
  std::vector<int32_t> seen;
  // This test runs without a fake clock, so a budget of 10 s keeps a slow machine from spreading
  // the burst over more frames than are stepped.
  bus().SetFrameBudget(10.0);
  bus().Subscribe(MessageBusType::ExpIncreased, MessageHandler(&rec, 1, [&](const Message& m) {
                    seen.push_back(*m.DataAs<int32_t>());
                  }));
  for (int32_t i = 0; i < 20; ++i) MessageBus::Annouce(MessageBusType::ExpIncreased, i);
  StepFrames(1);  // the ring's head moves on
  // These 80 are queued after the first 20 have left, so the ring has to grow and wrap from a head
  // that is no longer at its start, without mixing up the order.
  for (int32_t i = 20; i < 100; ++i) MessageBus::Annouce(MessageBusType::ExpIncreased, i);
  StepFrames(1);
  // Stops the test if any are missing, because the loop below indexes all 100 places.
  ASSERT_EQ(seen.size(), 100u);
  for (int32_t i = 0; i < 100; ++i) EXPECT_EQ(seen[static_cast<size_t>(i)], i);
}

TEST_F(MessageBusTest, ANewBusDeliversAfterAWorldReset) {
  // Left undelivered on purpose: if it outlived the reset, "fresh" would be called twice below.
  MessageBus::Annouce(MessageBusType::LifeChanged);
  platform::Engine::ResetWorld();
  EXPECT_FALSE(MessageBus::IsInstanceValid());

  // Asking for the instance after the reset creates a new bus, which needs its own Initialize and
  // has none of the earlier subscriptions.
  MessageBus::Instance().Initialize();
  EXPECT_EQ(bus().PendingCount(), 0u);  // the old queue went with the old bus
  bus().Subscribe(MessageBusType::LifeChanged, rec.Named("fresh", 1));
  MessageBus::Annouce(MessageBusType::LifeChanged);
  StepFrames(1);
  EXPECT_EQ(rec.calls, std::vector<std::string>{"fresh:LifeChanged"});
  EXPECT_EQ(MessageBus::Instance().gameObject().name(), "[@MessageBus]");
}

// Pins the numbers behind the kinds, so that adding or moving one cannot shift the others
// unnoticed.
TEST(MessageBusTypeTest, KindsKeepTheirValues) {
  EXPECT_EQ(static_cast<int32_t>(MessageBusType::NONE), 0);
  EXPECT_EQ(static_cast<int32_t>(MessageBusType::TimeLifeCountDown), 8);
  EXPECT_EQ(static_cast<int32_t>(MessageBusType::LanguageChanged), 11);
  EXPECT_EQ(static_cast<int32_t>(MessageBusType::PlaySongAction), 20);
  EXPECT_EQ(static_cast<int32_t>(MessageBusType::Evt_Room_Join_Status), 201);
  EXPECT_EQ(static_cast<int32_t>(MessageBusType::Evt_Kick_out), 209);
  EXPECT_EQ(static_cast<int32_t>(MessageBusType::Evt_HasError), 1000);
  EXPECT_EQ(static_cast<int32_t>(MessageBusType::OnMeDieOnline), 2001);
  // The numbering has gaps: 9 belongs to no kind, and its name is an empty string, not null, so it
  // can be joined to other text as Recorder does.
  EXPECT_STREQ(MessageBusTypeName(static_cast<MessageBusType>(9)), "");
  EXPECT_EQ(Message().messageType, MessageBusType::NONE);
  EXPECT_FALSE(Message().HasData());
}

}  // namespace
}  // namespace tilefall
