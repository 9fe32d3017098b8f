/*
 * Checks how a hub delivers messages to the objects registered with it, and how registering,
 * moving and destroying an object changes the hub's list. A logging subclass shows who was reached
 * and in what order, while plain objects with clear targets show which held values a clear message
 * zeroes. The hub is declared before its objects in each test, so they are destroyed first and can
 * still leave it.
 */
#include "core/ZeroObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records what reaches it, in delivery order.
class Probe : public ZeroObject {
 public:
  Probe(ZeroObjectHub* hub, std::vector<std::string>* log, std::string name)
      : ZeroObject(hub), mLog(log), mName(std::move(name)) {}
  // Logs before handing on to the base class, which turns a status text message into a SetMessage
  // call. Ids that change no text, such as 99, are therefore logged too.
  void OnMessage(int id, void* data) override {
    mLog->push_back(mName);
    ZeroObject::OnMessage(id, data);
  }
  void SetMessage(std::string text) override { mText = std::move(text); }
  std::string mText = "unset";

 private:
  std::vector<std::string>* mLog;
  std::string mName;
};

TEST(ZeroObjectHub, DeliversInRegistrationOrderAndForgetsRemovedObjects) {
  ZeroObjectHub hub;
  std::vector<std::string> log;
  Probe a(&hub, &log, "a");
  auto b = std::make_unique<Probe>(&hub, &log, "b");
  Probe late(nullptr, &log, "late");
  late.Register(&hub);
  late.Register(&hub);  // a second registration appends nothing
  Probe c(&hub, &log, "c");
  std::string text = "Saved";
  hub.Broadcast(kMsgStatusText, &text);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "late", "c"}));
  EXPECT_EQ(a.mText, "Saved");

  // Destruction alone must take the object out of the list; otherwise the next broadcast would
  // call through a dangling pointer.
  b.reset();
  log.clear();
  hub.Broadcast(99, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "late", "c"}));
  EXPECT_EQ(hub.Count(), 3);
}

TEST(ZeroObjectHub, UnregisteredObjectsHearNothingAndNullTextIsIgnored) {
  ZeroObjectHub hub;
  std::vector<std::string> log;
  Probe orphan(nullptr, &log, "orphan");
  Probe member(&hub, &log, "member");
  // The member is still called, as the log shows, but null data must leave its text as it was.
  hub.Broadcast(kMsgStatusText, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"member"}));
  EXPECT_EQ(member.mText, "unset");
  EXPECT_FALSE(orphan.IsRegistered());
}

TEST(ZeroObjectHub, ClearGroupsReachTheirTargets) {
  struct Case {
    int group;
    bool followerCleared, outputPeakCleared, defaultCleared;
  };
  // kClearAll reaches even the target in the default group, kClearNone reaches that one alone, and
  // 11 matches no group.
  for (const Case c : {Case{kClearAll, true, true, true}, {kClearFollowers, true, false, false},
                       {kClearOutputPeaks, false, true, false}, {kClearNone, false, false, true},
                       {11, false, false, false}}) {
    ZeroObjectHub hub;
    Relaxed<double> follower{1.0}, outputPeak{1.0}, other{1.0};
    // noTarget has no value to clear, so the broadcast has to pass over it without writing.
    ZeroObject f(&hub), o(&hub), d(&hub), noTarget(&hub);
    f.SetClearTarget(&follower, kClearFollowers);
    o.SetClearTarget(&outputPeak, kClearOutputPeaks);
    d.SetClearTarget(&other, kClearNone);
    int group = c.group;
    hub.Broadcast(kMsgClearHeld, &group);
    EXPECT_EQ(follower == 0.0, c.followerCleared) << c.group;
    EXPECT_EQ(outputPeak == 0.0, c.outputPeakCleared) << c.group;
    EXPECT_EQ(other == 0.0, c.defaultCleared) << c.group;
  }
}

// A second registration moves the object: it leaves the hub it was in, so
// that once destroyed it is in no list and no broadcast reaches it.
TEST(ZeroObjectHub, ASecondRegistrationLeavesTheFirstHub) {
  for (const bool toAnotherHub : {true, false}) {
    SCOPED_TRACE(toAnotherHub ? "another hub" : "no hub");
    ZeroObjectHub first, second;
    ZeroObjectHub* next = toAnotherHub ? &second : nullptr;
    std::vector<std::string> log;
    Probe stays(&first, &log, "stays");
    auto moved = std::make_unique<Probe>(nullptr, &log, "moved");
    moved->Register(&first);
    moved->Register(next);
    EXPECT_EQ(first.Count(), 1);
    EXPECT_EQ(second.Count(), toAnotherHub ? 1 : 0);
    EXPECT_EQ(moved->IsRegistered(), toAnotherHub);
    EXPECT_EQ(moved->GetHub(), next);

    moved.reset();
    EXPECT_EQ(second.Count(), 0);
    first.Broadcast(99, nullptr);
    second.Broadcast(99, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"stays"}));
  }
}

// Unlike Register, Add accepts a duplicate, so Remove has to go through the whole list and not
// stop at the first match.
TEST(ZeroObjectHub, RemoveDropsEveryOccurrence) {
  ZeroObjectHub hub;
  ZeroObject a, b;
  hub.Add(&a);
  hub.Add(&b);
  hub.Add(&a);
  hub.Remove(&a);
  ASSERT_EQ(hub.Count(), 1);
  EXPECT_EQ(hub.At(0), &b);
}

}  // namespace
