// The Card scene script: the build on the first frame and only once, the shared material that
// outlives cards and scenes, and the flight under any frame timing.
#include <gtest/gtest.h>

#include <cmath>

#include "bonus/cards/card.h"
#include "core/engine.h"
#include "core/mesh.h"
#include "tests/bonus/cards/card_fixture.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {
namespace {

using cards::Card;

Card& AddCard(Scene& scene, std::shared_ptr<const cards::CardDef> def, std::string name = "Card") {
    Card& card = scene.CreateObject(std::move(name)).AddComponent<Card>();
    card.Definition = std::move(def);
    return card;
}

TEST(Card, BuildsOnItsFirstFrameAndNeverAgain) {
    CardFixture f;
    SceneHarness h;
    Ref<Card> card;
    h.LoadScene("Cards", [&](Scene& s) { card = AddCard(s, f.Def("A", "Heart", 1)); });
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->gameObject().GetComponent<MeshFilter>()) << "no mesh before the first frame";
    h.Step();
    EXPECT_TRUE(card->m_built);
    auto* filter = card->gameObject().GetComponent<MeshFilter>();
    ASSERT_TRUE(filter && filter->mesh);
    const Mesh* first = filter->mesh.get();
    EXPECT_GT(first->vertices.size(), 40u);
    h.Step(5);
    EXPECT_EQ(filter->mesh.get(), first) << "built once";
    card->TryBuild();
    EXPECT_EQ(filter->mesh.get(), first);

    // a rebuild that stops keeps the mesh the card has
    auto stock = std::make_shared<cards::CardStockModel>(*f.stock);
    stock->Paper = "Missing";
    auto def = f.Def("A", "Heart", 1);
    def->Stock = stock;
    card->Definition = def;
    card->Rebuild();
    EXPECT_EQ(filter->mesh.get(), first);
    EXPECT_TRUE(h.log().Contains("Paper does not exist in atlas = TestAtlas::Missing"));
}

TEST(Card, AnInvalidDefinitionIsLoggedAndBuildsNothing) {
    SceneHarness h;
    Ref<Card> card;
    h.LoadScene("Cards", [&](Scene& s) { card = AddCard(s, nullptr); });
    h.Step(3);
    EXPECT_FALSE(card->gameObject().GetComponent<MeshFilter>());
    EXPECT_EQ(h.log().Count("The card definition is not valid."), 1u) << "tried once, not every frame";
}

TEST(Card, FiftyTwoCardsShareOneMaterialThatOutlivesTheCardsAndTheScene) {
    CardFixture f;
    SceneHarness h;
    std::vector<Ref<Card>> cards;
    cards::CardDeckModel deck;
    deck.m_itemList = cards::StandardDeckItems(f.atlas, f.stock, f.log);
    h.LoadScene("Cards", [&](Scene& s) {
        for (const auto& item : deck.m_itemList) cards.emplace_back(AddCard(s, item.Card));
    });
    h.Step();
    const Material* shared = nullptr;
    for (auto& c : cards) {
        auto* r = c->gameObject().GetComponent<MeshRenderer>();
        ASSERT_TRUE(r);
        ASSERT_EQ(r->sharedMaterials.size(), 1u);
        if (!shared) shared = r->sharedMaterials[0].get();
        EXPECT_EQ(r->sharedMaterials[0].get(), shared);
    }
    std::weak_ptr<Material> last = Card::LastMat(h.engine());
    EXPECT_EQ(last.lock().get(), shared);

    // another scene: the cards are gone, the material lives on in the cache and is reused
    Ref<Card> next;
    h.LoadScene("More cards", [&](Scene& s) { next = AddCard(s, f.Def("7", "Spade", 7)); });
    for (auto& c : cards) EXPECT_FALSE(c) << "the old scene's cards are destroyed";
    ASSERT_FALSE(last.expired());
    h.Step();
    EXPECT_EQ(next->gameObject().GetComponent<MeshRenderer>()->sharedMaterials[0].get(), shared);

    // the cache is the run's, not the process's: a new engine starts without it
    SceneHarness other;
    EXPECT_EQ(Card::LastMat(other.engine()), nullptr);
}

TEST(CardFlight, EndsExactlyAtTheTargetFaceUpWhateverTheFrameTime) {
    const Vec3 source{3, -2, 0.5f}, target{-1.75f, 2.5f, -0.03f};
    for (float frame : {1.0f / 60, 1.0f / 30, 0.3f, 0.7f}) {
        CardFixture f;
        SceneHarness h({.frameTime = frame});
        // frames as long as they come: no clamp to the engine's longest accepted frame
        h.engine().time.maximumDeltaTime = 1;
        Ref<Card> card;
        h.LoadScene("Flight", [&](Scene& s) { card = AddCard(s, f.Def("A", "Heart", 1)); });
        h.Step();
        card->SetFlyTarget(source, target, 0.5f);
        EXPECT_TRUE(card->m_flying);
        int frames = 0;
        while (card->m_flying && frames < 100) {
            h.Step();
            ++frames;
        }
        EXPECT_FALSE(card->m_flying) << frame;
        EXPECT_EQ(card->transform().position(), target) << "frame time " << frame;
        EXPECT_EQ(card->transform().rotation(), Quat::Identity()) << "frame time " << frame;
        EXPECT_EQ(frames, int(std::ceil(0.5f / frame - 1e-4f))) << "frame time " << frame;
    }
}

TEST(CardFlight, TheCardShowsItsBackForTheFirstQuarterThenTurnsAndLiftsTowardsTheViewer) {
    const Vec3 source{2, 0, 0}, target{-2, 2, 0};
    for (float f : {0.0f, 0.1f, 0.25f}) {
        EXPECT_EQ(Card::FlightEulerAngles(f), Vec3(0, -180, 0)) << f;
        // the face looks towards -z in card space: turned, it looks away from a viewer at -z
        const Vec3 face = Quat::Euler(Card::FlightEulerAngles(f)) * Vec3{0, 0, -1};
        EXPECT_GT(face.z, 0.99f) << f;
    }
    float previous = -180;
    for (float f = 0.3f; f < 1.0f; f += 0.1f) {
        const float y = Card::FlightEulerAngles(f).y;
        EXPECT_GT(y, previous) << "turning towards face up at " << f;
        previous = y;
    }
    EXPECT_NEAR(Card::FlightEulerAngles(0.625f).y, -135, 1e-3f) << "u = 0.5 leaves three quarters of the turn";
    EXPECT_NEAR(Card::FlightEulerAngles(1).y, 0, 1e-4f);
    const Vec3 mid = Card::FlightPosition(source, target, 0.5f);
    EXPECT_NEAR(mid.x, 0, 1e-6f);
    EXPECT_NEAR(mid.y, 1, 1e-6f);
    EXPECT_NEAR(mid.z, -2 * std::sin(1.57f), 1e-5f) << "the lift uses 3.14";
}

}  // namespace
}  // namespace sundral::test
