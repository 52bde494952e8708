// The scene tree: transforms, reparenting, look-ups, checked references, destruction, templates,
// scene loads with survivors, pointer dispatch and class-wide run state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <cmath>

#include "tests/core/probe.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {
namespace {

// Engine objects are exercised through a SceneHarness that each scene test creates for itself: a
// builder fills the scene, the test changes something, and steps carry out whatever waits for a
// frame. Raw pointers serve while an object is known to live, and Ref is used where the test
// expects it to go away. Later tests cover pointer input, run state, the random generator and the
// log file. ExpectNear compares two vectors axis by axis to within 1e-4, since composed rotations
// are not exact in floats.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(Transform, WorldValuesComposeParentPositionRotationAndScale) {
    SceneHarness h;
    GameObject *parent = nullptr, *child = nullptr;
    h.LoadScene("s", [&](Scene& s) {
        parent = &s.CreateObject("parent");
        parent->transform.localPosition = {10, 0, 0};
        parent->transform.localRotation = Quat::Euler(0, 0, 90);
        parent->transform.localScale = {2, 2, 2};
        child = &parent->CreateChild("child");
        child->transform.localPosition = {1, 0, 0};
    });
    // The local offset (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and
    // then moved by the parent's position to (10, 2, 0). The inverse below undoes these steps in
    // reverse.
    ExpectNear(child->transform.position(), {10, 2, 0}, "rotated and scaled offset");
    ExpectNear(parent->transform.InverseTransformPoint({10, 2, 0}), {1, 0, 0}, "inverse");

    // SetPosition takes world coordinates, so the local position has to change to (0, 5, 0):
    // scaled to (0, 10, 0) and turned to (-10, 0, 0), it cancels the parent's offset.
    child->transform.SetPosition({0, 0, 0});
    ExpectNear(child->transform.position(), {0, 0, 0}, "set world position");

    child->SetParent(nullptr);  // keeps its world pose
    ExpectNear(child->transform.localPosition, {0, 0, 0}, "world pose kept on reparent");
    // With no parent left, local values equal world values, so the child takes over the scale of 2
    // and the 90 degrees that used to come from its parent. It also becomes the second root.
    ExpectNear(child->transform.localScale, {2, 2, 2}, "world scale kept on reparent");
    EXPECT_NEAR(child->transform.eulerAngles().z, 90.0f, 1e-3f);
    EXPECT_EQ(h.engine().scene().roots().size(), 2u);
}

TEST(Transform, ReparentingUnderADescendantIsRefused) {
    SceneHarness h;
    GameObject *a = nullptr, *b = nullptr;
    h.LoadScene("s", [&](Scene& s) {
        a = &s.CreateObject("a");
        b = &a->CreateChild("b");
    });
    // Accepting this would close a loop, with a under b and b under a, so the call leaves both
    // parents as they were.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->parent(), a);
    EXPECT_EQ(a->transform.Find("b"), &b->transform);
    EXPECT_EQ(a->transform.Find("nope"), nullptr);
}

TEST(Objects, LookUpsByNameTagAndKindSkipInactiveObjects) {
    SceneHarness h;
    h.LoadScene("s", [&](Scene& s) {
        auto& player = s.CreateObject("UserData(Clone)");
        player.tag = "Player";
        player.AddComponent<Probe>();
        auto& off = s.CreateObject("off");
        // It shares the player's tag, so a count of 1 below shows that the inactive object was
        // left out.
        off.tag = "Player";
        off.SetActive(false);
    });
    EXPECT_EQ(h.engine().FindWithTag("Player")->name, "UserData(Clone)");
    EXPECT_EQ(h.engine().FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_NE(h.engine().FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(h.Find("off"), nullptr);
}

TEST(Objects, CheckedReferencesReadEmptyOnceTheTargetIsDestroyed) {
    SceneHarness h;
    GameObject* obj = nullptr;
    h.LoadScene("s", [&](Scene& s) { obj = &s.CreateObject("obj"); obj->AddComponent<Probe>(); obj->CreateChild("kid"); });
    Ref<GameObject> ref(obj);
    Ref<Probe> probe(obj->GetComponent<Probe>());
    // Taken before the destroy, to show that a child's reference empties along with its parent's.
    Ref<GameObject> kid(h.Find("kid"));

    h.engine().Destroy(*obj);
    EXPECT_TRUE(ref) << "a deferred destroy keeps the object until the end of the frame";
    EXPECT_TRUE(ref->IsPendingDestroy());
    h.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probe);
    EXPECT_FALSE(kid);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST(Objects, DestroyImmediateAndDestroyAfterADelay) {
    SceneHarness h;
    GameObject *now = nullptr, *later = nullptr;
    Probe* component = nullptr;
    h.LoadScene("s", [&](Scene& s) {
        now = &s.CreateObject("now");
        later = &s.CreateObject("later");
        component = &later->AddComponent<Probe>();
    });
    Ref<GameObject> nowRef(now), laterRef(later);
    Ref<Probe> componentRef(component);
    h.engine().DestroyImmediate(*now);
    EXPECT_FALSE(nowRef);

    // Destroying a component is deferred like destroying an object, so a step is needed before the
    // reference reads empty.
    h.engine().Destroy(*component);
    h.Step();
    EXPECT_FALSE(componentRef);
    EXPECT_TRUE(laterRef) << "destroying a component leaves its object";

    h.engine().Destroy(*later, 0.5f);
    // At about 1/60 s a step, 29 steps stop just short of the half second and the next one reaches
    // it.
    h.Step(29);
    EXPECT_TRUE(laterRef);
    h.Step();
    EXPECT_FALSE(laterRef);
}

TEST(Objects, TemplatesAreCopiedAtAPositionAndRotationAndNamedAsClones) {
    SceneHarness h;
    h.LoadScene("s", [](Scene&) {});
    // The function fills each copy anew, so a and b get separate probes. It runs before the copy's
    // Awake, which is how Awake can see configured at 3.
    ObjectTemplate coin{"Coin", [](GameObject& o) {
                            o.tag = "Coin";
                            auto& p = o.AddComponent<Probe>();
                            p.configured = 3;
                            o.CreateChild("shine");
                        }};
    GameObject& a = h.engine().Instantiate(coin, {1, 2, 0}, Quat::Euler(0, 0, 45));
    GameObject& b = h.engine().Instantiate(coin, {5, 5, 0});
    EXPECT_EQ(a.name, "Coin(Clone)");
    EXPECT_EQ(a.GetComponent<Probe>()->seenInAwake, 3) << "Awake runs after the template has been filled";
    ExpectNear(a.transform.position(), {1, 2, 0}, "position");
    EXPECT_NEAR(a.transform.eulerAngles().z, 45.0f, 1e-3f);
    EXPECT_NE(a.GetComponent<Probe>(), b.GetComponent<Probe>());
    EXPECT_EQ(h.engine().FindGameObjectsWithTag("Coin").size(), 2u);
}

TEST(Objects, ACopyMadeInsideASceneBuilderIsAwakeWhenInstantiateReturns) {
    SceneHarness h;
    ObjectTemplate profile{"UserData", [](GameObject& o) { o.AddComponent<Probe>().configured = 5; }};
    Probe* builderProbe = nullptr;
    int seenByBuilder = -1;
    h.LoadScene("s", [&](Scene& s) {
        builderProbe = &s.CreateObject("machine").AddComponent<Probe>();
        GameObject& copy = h.engine().Instantiate(profile);
        // Read inside the builder, because the point is that the copy has already been woken when
        // Instantiate returns.
        seenByBuilder = copy.GetComponent<Probe>()->seenInAwake;
        EXPECT_EQ(builderProbe->seenInAwake, -1) << "the builder's own behaviours still wait for it to finish";
    });
    EXPECT_EQ(seenByBuilder, 5);
    // The value was -1 until Awake ran and then took over configured, which this probe leaves at
    // 0.
    EXPECT_EQ(builderProbe->seenInAwake, 0);
}

TEST(Scenes, ALoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
    Journal journal;  // outlives the harness: behaviours write to it while they are destroyed
    SceneHarness h;
    // Registering only stores the builder under its name. It runs when the load is carried out, so
    // the journal it captures by reference must still exist then.
    h.engine().scenes.Register("Next", [&](Scene& s) {
        auto& p = s.CreateObject("next").AddComponent<Probe>();
        p.journal = &journal;
        p.label = "next";
    });
    GameObject *kept = nullptr, *dropped = nullptr;
    h.LoadScene("First", [&](Scene& s) {
        kept = &s.CreateObject("UserData(Clone)");
        kept->CreateChild("coins");
        dropped = &s.CreateObject("reels");
        auto& p = dropped->AddComponent<Probe>();
        p.journal = &journal;
        p.label = "reels";
    });
    // Marks the object to be carried over to the next scene; its child coins goes with it, as the
    // look-up after the load shows.
    h.engine().DontDestroyOnLoad(*kept);
    Ref<GameObject> keptRef(kept), droppedRef(dropped);
    h.Step();
    journal.entries.clear();

    ASSERT_TRUE(h.engine().LoadScene("Next"));
    EXPECT_EQ(h.engine().scene().name(), "First") << "the load waits for the end of the frame";
    h.Step();
    EXPECT_EQ(h.engine().scene().name(), "Next");
    EXPECT_FALSE(droppedRef);
    ASSERT_TRUE(keptRef);
    EXPECT_NE(h.Find("coins"), nullptr);
    // The old scene completes its frame, is then destroyed, and only after that does the new scene
    // wake.
    EXPECT_LT(journal.IndexOf("reels.LateUpdate"), journal.IndexOf("reels.OnDestroy"));
    EXPECT_LT(journal.IndexOf("reels.OnDestroy"), journal.IndexOf("next.Awake"));
}

TEST(Scenes, AnUnknownSceneIsLoggedAndTheCurrentSceneKept) {
    SceneHarness h;
    h.LoadScene("Here", [](Scene& s) { s.CreateObject("thing"); });
    // The refusal is immediate and nothing is left waiting, so the step that follows changes no
    // scene.
    EXPECT_FALSE(h.engine().LoadScene("Nowhere"));
    h.Step();
    EXPECT_EQ(h.engine().scene().name(), "Here");
    EXPECT_NE(h.Find("thing"), nullptr);
    EXPECT_TRUE(h.log().Contains("SCENE: no scene named Nowhere; staying in Here"));
}

// A scene system standing in for physics: the object under the pointer is the one named "button".
class FakePicker : public SceneSystem {
public:
    explicit FakePicker(Scene& s) : scene_(s) {}
    Pick PickAt(Vec2 p) override {
        // The button is looked up on every pick, so no pointer to it is kept between frames.
        if (p.x < 100) return {scene_.Find("button"), 5.0f};
        // An empty Pick means that nothing lies under the pointer.
        return {};
    }

private:
    Scene& scene_;
};

TEST(Pointer, PressAndReleaseReachTheObjectUnderThePointer) {
    Journal journal;  // outlives the harness: behaviours write to it while they are destroyed
    SceneHarness h;
    h.LoadScene("s", [&](Scene& s) {
        s.System<FakePicker>();
        auto& p = s.CreateObject("button").AddComponent<Probe>();
        p.journal = &journal;
        p.label = "button";
    });
    h.Step();
    journal.entries.clear();
    h.ClickAt({50, 50});
    // At x = 300 the picker finds nothing, so the counts below stay at 1 from the first click.
    h.ClickAt({300, 50});
    EXPECT_EQ(journal.CountOf("button.MouseDown"), 1u);
    EXPECT_EQ(journal.CountOf("button.MouseUp"), 1u);
    EXPECT_LT(journal.IndexOf("button.MouseDown"), journal.IndexOf("button.MouseUp"));

    // A blocker that returns true claims the press. This one does so at every point, so the click
    // at a spot that hit the button before adds no MouseDown.
    h.engine().pointerBlockers.push_back([](Vec2) { return true; });
    h.ClickAt({50, 50});
    EXPECT_EQ(journal.CountOf("button.MouseDown"), 1u) << "a press claimed by the UI never reaches colliders";
}

TEST(Input, PointerAndKeysWentDownForExactlyOneFrame) {
    SceneHarness h;
    h.LoadScene("s", [](Scene&) {});
    h.PressAt({10, 20});
    h.Step();
    // A reference, not a copy, so the checks after each later step read the current input state.
    const Input& in = h.engine().input;
    EXPECT_TRUE(in.GetMouseButtonDown());
    EXPECT_TRUE(in.GetMouseButton());
    EXPECT_EQ(in.mousePosition(), Vec2(10, 20));
    // With no new event the down flag clears after one frame, while the held state lasts until the
    // release.
    h.Step();
    EXPECT_FALSE(in.GetMouseButtonDown());
    EXPECT_TRUE(in.GetMouseButton());
    h.ReleaseAt({10, 20});
    h.Step();
    EXPECT_TRUE(in.GetMouseButtonUp());
    EXPECT_FALSE(in.GetMouseButton());

    h.engine().input.simulateMouseWithTouches = false;
    h.engine().input.Push({InputEvent::Kind::TouchDown, {1, 1}});
    h.Step();
    EXPECT_FALSE(in.GetMouseButtonDown()) << "touches are not the mouse when the switch is off";
}

struct Carrier {
    float score = 0;
};

TEST(RunState, ValuesOutliveScenesButEveryEngineStartsFresh) {
    {
        // The inner block destroys this engine before the next one is made, so a score that
        // carried over would have to live outside the engine.
        SceneHarness h;
        h.LoadScene("a", [](Scene&) {});
        h.engine().runState.Get<Carrier>().score = 250;
        h.LoadScene("b", [](Scene&) {});
        EXPECT_EQ(h.engine().runState.Get<Carrier>().score, 250);
    }
    SceneHarness fresh;
    // Get supplies a default Carrier when none has been stored, hence the score of 0.
    EXPECT_EQ(fresh.engine().runState.Get<Carrier>().score, 0);
}

TEST(RandomGenerator, RangesHitTheirBoundsAsStated) {
    // A fixed seed makes the draws the same on every run, so the checks on near-boundary values
    // cannot fail by chance.
    Random r(42);
    bool sawMin = false, sawMaxMinusOne = false;
    float lo = 1, hi = 0;
    for (int i = 0; i < 100000; ++i) {
        int v = r.Range(3, 7);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7) << "the upper bound of an integer range is excluded";
        sawMin |= v == 3;
        sawMaxMinusOne |= v == 6;
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // About one draw in 2000 falls within 0.001 of a given end of the range, which is 2 wide. Over
    // 100000 draws that makes some 50 for each end.
    EXPECT_LT(lo, -0.999f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.Range(5, 5), 5);
    // An empty or reversed range gives back its lower argument.
    EXPECT_EQ(r.Range(5, 2), 5);

    Random a(7), b(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Next(), b.Next()) << "the same seed gives the same numbers";
}

TEST(Log, LinesAreKeptInMemoryAndWrittenToTheDataFolder) {
    SceneHarness h;
    h.log().Info("PREFS: saved");
    h.log().Error("PREFS: broken");
    EXPECT_TRUE(h.log().Contains("saved"));
    EXPECT_EQ(h.log().ErrorCount(), 1u);
    // The log is still open in the harness, so the lines must have reached the file as they were
    // written, not at shutdown.
    std::FILE* f = std::fopen((h.dataDir() / "sundral.log").c_str(), "r");
    ASSERT_NE(f, nullptr);
    char buf[256] = {};
    size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    EXPECT_NE(std::string(buf, n).find("error: PREFS: broken"), std::string::npos);
}

TEST(Log, TheFileIsRotatedAtItsSizeKeepingOneOldFile) {
    SceneHarness h;
    h.log().SetEchoToStderr(false);
    h.log().rotateBytes = 4096;
    // The messages alone come to over 43000 characters, more than ten times the limit, so the file
    // is rotated many times and a second old file would have had its chance to appear.
    for (int i = 0; i < 1000; ++i) h.log().Info("a line of about fifty characters, number " + std::to_string(i));
    const auto file = h.dataDir() / "sundral.log";
    ASSERT_TRUE(std::filesystem::exists(file.string() + ".1"));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".2"));
    EXPECT_LE(std::filesystem::file_size(file), 4096u);
    // The rotated file is allowed 100 bytes over the limit; the current one is allowed none.
    EXPECT_LE(std::filesystem::file_size(file.string() + ".1"), 4096u + 100);
    std::ifstream in(file);
    // Braces are used because with parentheses this line could be read as a function declaration.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(text.find("number 999"), std::string::npos) << "the newest lines are in the file";
}

}  // namespace
}  // namespace sundral::test
