/*
 * Pins down the order, removal and re-entrancy rules of the static event table. Listeners append
 * their tags to the fixture's log, and each test compares that log with the expected sequence of
 * calls. The table is shared by the whole process, so the fixture clears it on both sides of a
 * test; listeners left behind would point at destroyed locals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/EventManager.h"

namespace {

// Holds a pointer to the log, so several listeners write into one sequence and their relative
// order can be checked.
struct Listener {
    std::vector<std::string>* log;
    std::string tag;
    void OnEvent() { log->push_back(tag); }
    void OnValue(int v) { log->push_back(tag + std::to_string(v)); }
};

class EventManagerTest : public ::testing::Test {
protected:
    void SetUp() override { EventManager::Clear(); }
    void TearDown() override { EventManager::Clear(); }
    std::vector<std::string> log;
};

TEST_F(EventManagerTest, SendsInRegistrationOrderAndIgnoresUnknownNames) {
    Listener a{&log, "A"}, b{&log, "B"};
    EventManager::Trigger("Nobody");
    EventManager::Add("GameEnd", &a, &Listener::OnEvent);
    EventManager::Add("GameEnd", &b, &Listener::OnEvent);
    EventManager::Trigger("GameEnd");
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
}

TEST_F(EventManagerTest, RemoveTakesOneRegistrationAndLeavesTheEntry) {
    Listener a{&log, "A"};
    EventManager::Add("Blackout", &a, &Listener::OnEvent);
    // The same object and method are registered twice on purpose: one Remove must leave the other
    // registration in place.
    EventManager::Add("Blackout", &a, &Listener::OnEvent);
    EventManager::Remove("Blackout", &a, &Listener::OnEvent);
    EventManager::Trigger("Blackout");
    EXPECT_EQ(log.size(), 1u);
    EventManager::Remove("Blackout", &a, &Listener::OnEvent);
    EXPECT_EQ(EventManager::Count("Blackout"), 0);  // the entry stays, empty
    EventManager::Trigger("Blackout");
    EXPECT_EQ(log.size(), 1u);
    EventManager::Add("Blackout", &a, &Listener::OnEvent);
    EventManager::Trigger("Blackout");
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(EventManagerTest, ClearDropsTheEntry) {
    Listener a{&log, "A"}, b{&log, "B"};
    EventManager::Add("Blackin", &a, &Listener::OnEvent);
    EventManager::Clear("Blackin");
    // Count gives -1 when the name has no entry at all, unlike the 0 of an entry whose listeners
    // were all removed.
    EXPECT_EQ(EventManager::Count("Blackin"), -1);
    EventManager::Add("Blackin", &b, &Listener::OnEvent);
    EventManager::Trigger("Blackin");
    EXPECT_EQ(log, (std::vector<std::string>{"B"}));
}

TEST_F(EventManagerTest, DispatchWalksASnapshot) {
    Listener late{&log, "late"}, victim{&log, "victim"};
    // A lambda can't be compared, so it is registered under an explicit key that a later Remove
    // can match.
    EventKey selfKey{this, "self"};
    EventManager::Add("Wave", selfKey, [&] {
        log.push_back("self");
        EventManager::Remove("Wave", selfKey);  // removes itself
        EventManager::Remove("Wave", &victim,
                             &Listener::OnEvent);              // not yet reached: still runs now
        EventManager::Add("Wave", &late, &Listener::OnEvent);  // waits for the next send
    });
    EventManager::Add("Wave", &victim, &Listener::OnEvent);
    EventManager::Trigger("Wave");
    EXPECT_EQ(log, (std::vector<std::string>{"self", "victim"}));
    log.clear();
    EventManager::Trigger("Wave");
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST_F(EventManagerTest, TypedPayloadsAndReentrantSends) {
    Listener a{&log, "A"};
    EventManager::Add<int>("DoorLock", &a, &Listener::OnValue);
    EventManager::Add<int>("DoorLock", EventKey{this, "nested"}, [&](int v) {
        // The guard ends the recursion. Sending 1 logs A1, then this listener sends 2, which logs
        // A2 and stops here.
        if (v == 1) EventManager::Trigger<int>("DoorLock", 2);
    });
    EventManager::Trigger<int>("DoorLock", 1);
    EXPECT_EQ(log, (std::vector<std::string>{"A1", "A2"}));

    EventInfoT<int> record;
    // The callbacks in this record are null, so removal has to match by key alone. The nested
    // listener stays registered but logs nothing for 3.
    record.myAction.push_back(
        EventListener{EventKey::Of(&a, &Listener::OnValue), nullptr, nullptr});
    EventManager::RemoveT("DoorLock", typeid(int), record);
    log.clear();
    EventManager::Trigger<int>("DoorLock", 3);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventManagerTest, MonitorSeesEverySend) {
    std::vector<std::string> seen;
    EventManager::SetMonitor(
        [&](const std::string& name, const std::string&) { seen.push_back(name); });
    EventManager::Trigger("GameInit");
    // The monitor captures a local by reference, so it must be taken out before the test returns.
    // It saw the send although nobody listens to "GameInit".
    EventManager::SetMonitor(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"GameInit"}));
}

}  // namespace
