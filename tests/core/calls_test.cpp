// Calls by name: Invoke (at once and delayed), messages to objects and their descendants,
// sequences started by name, and unknown names.
#include <gtest/gtest.h>

#include "core/enum_names.h"
#include "tests/core/probe.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {
namespace {

// These tests call operations by name on a chain of three probes, root, child and hidden, and read
// what happened from the shared journal. SetUp loads the scene and takes one step, then empties
// the journal, so a test finds only entries that come from its own calls and steps. Entries read
// as the probe's label, a dot and the operation. The closing part tests the name table of a small
// enum, which needs no scene.
class CallsTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the harness: behaviours write to it while they are destroyed
    SceneHarness h;
    Probe* root = nullptr;
    Probe* child = nullptr;
    Probe* hidden = nullptr;

    void SetUp() override {
        h.LoadScene("s", [&](Scene& s) {
            root = &Make(s, "root", nullptr);
            child = &Make(s, "child", &root->gameObject());
            hidden = &Make(s, "hidden", &child->gameObject());
            // Switched off inside the builder, so hidden is inactive before the behaviours are
            // woken.
            hidden->gameObject().SetActive(false);
        });
        h.Step();
        journal.entries.clear();
    }
    Probe& Make(Scene& s, const std::string& label, GameObject* parent) {
        auto& p = s.CreateObject(label, parent).AddComponent<Probe>();
        // Setting the journal after AddComponent is early enough here, because Awake waits until
        // the scene builder has finished.
        p.journal = &journal;
        p.label = label;
        return p;
    }
};

TEST_F(CallsTest, AZeroDelayInvokeRunsAfterTheFramesUpdatesAndBeforeLateUpdate) {
    root->Invoke("Ping");
    h.Step();
    long ping = journal.IndexOf("root.Ping");
    ASSERT_GE(ping, 0);
    // Behaviours update in creation order, so coming after child's Update means coming after
    // root's as well.
    EXPECT_GT(ping, journal.IndexOf("child.Update"));
    EXPECT_LT(ping, journal.IndexOf("root.LateUpdate"));
}

TEST_F(CallsTest, ADelayedInvokeRunsOnTheFirstFrameAtOrAfterItsTime) {
    root->Invoke("Ping", 0.5f);
    EXPECT_TRUE(root->IsInvoking("Ping"));
    // A step is about 1/60 s: 29 steps fall just short of 0.5 s and the 30th reaches it.
    h.Step(29);
    EXPECT_EQ(journal.CountOf("root.Ping"), 0u);
    h.Step();
    EXPECT_EQ(journal.CountOf("root.Ping"), 1u);
    EXPECT_FALSE(root->IsInvoking("Ping"));
}

TEST_F(CallsTest, CancelInvokeDropsPendingCalls) {
    root->Invoke("Ping", 0.1f);
    root->CancelInvoke("Ping");
    h.Step(20);
    EXPECT_EQ(journal.CountOf("root.Ping"), 0u);
}

TEST_F(CallsTest, AnInvokeForADestroyedBehaviourIsDropped) {
    root->Invoke("Ping", 0.1f);
    h.engine().Destroy(root->gameObject());
    h.Step(20);
    EXPECT_EQ(journal.CountOf("root.Ping"), 0u);
}

TEST_F(CallsTest, SendMessageReachesOnlyTheObjectAndBroadcastItsActiveDescendants) {
    root->gameObject().SendMessage("Ping");
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"root.Ping"}));
    journal.entries.clear();
    root->gameObject().BroadcastMessage("Ping");
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"root.Ping", "child.Ping"}));
}

TEST_F(CallsTest, ASequenceOperationCalledByNameIsStarted) {
    root->Invoke("Countdown");
    h.Step();
    EXPECT_EQ(journal.CountOf("root.Countdown.begin"), 1u);
    h.StepSeconds(1.0);
    EXPECT_EQ(journal.CountOf("root.Countdown.end"), 1u);
    EXPECT_TRUE(child->StartSequence("Countdown"));
}

TEST_F(CallsTest, UnknownNamesAreLoggedOnceAndIgnored) {
    root->Invoke("Fly");
    root->Invoke("Fly", 1.0f);
    EXPECT_FALSE(root->StartSequence("Fly"));
    root->gameObject().SendMessage("Fly");
    root->gameObject().SendMessage("Fly");
    // Ninety steps are about 1.5 s, enough for the Invoke delayed by 1 s to fall due, so a second
    // report at that moment would also be counted.
    h.Step(90);
    EXPECT_EQ(h.log().Count("CALL: Probe has no operation Fly"), 1u);
    EXPECT_EQ(h.log().Count("SendMessage Fly has no receiver"), 1u);
}

}  // namespace

enum class Fruit { Plum, Cherry };

}  // namespace sundral::test

// A specialisation has to be declared in an enclosing namespace and before its first use, so the
// test namespace is closed here and reopened below.
template <>
struct sundral::EnumNames<sundral::test::Fruit> {
    using Fruit = sundral::test::Fruit;
    static constexpr std::pair<Fruit, std::string_view> entries[] = {{Fruit::Plum, "Plum"}, {Fruit::Cherry, "Cherry"}};
};

namespace sundral::test {
namespace {

TEST(EnumNames, TextAndValuesMapBothWaysAndUnknownTextIsEmpty) {
    EXPECT_EQ(EnumName(Fruit::Cherry), "Cherry");
    EXPECT_EQ(EnumFromName<Fruit>("Plum"), Fruit::Plum);
    EXPECT_FALSE(EnumFromName<Fruit>("plum").has_value());
    // The value 9 has no entry in the table, and the result is empty text, not a failure.
    EXPECT_EQ(EnumName(static_cast<Fruit>(9)), "");
}

}  // namespace
}  // namespace sundral::test
