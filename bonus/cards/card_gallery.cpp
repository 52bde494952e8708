// The card gallery scene.
#include "bonus/cards/card_gallery.h"

#include <cmath>

#include "bonus/cards/card_kit.h"
#include "core/camera.h"
#include "core/engine.h"

namespace sundral::cards {

namespace {

constexpr int kColumns = 7;
// the grid's pitch, scene units: a card (2.5 x 3.5) and a narrow gap
constexpr float kPitchX = 2.65f;
constexpr float kPitchY = 3.65f;
// cards shown face down: one of each suit
constexpr int kFaceDown[] = {4, 19, 34, 49};

Vec3 Cell(int index) {
    const int column = index % kColumns, row = index / kColumns;
    return {(float(column) - (kColumns - 1) / 2.0f) * kPitchX, (3.5f - float(row)) * kPitchY, 0};
}

}  // namespace

void CardGallery::Fly() {
    Card* card = flyer.Get();
    if (!card) return;
    card->SetFlyTarget(deckPoint, tablePoint, flyTime);
    ++flights;
}

void CardGallery::Update(float) {
    if (startedAt_ < 0) startedAt_ = time().time;
    const bool firstDue = flights == 0 && time().time - startedAt_ >= firstFlightDelay - 1e-4;
    if (firstDue || input().GetKeyDown(Key::Space) || input().GetKeyDown(Key::Return) || input().GetMouseButtonDown())
        Fly();
}

void BuildCardGallery(Scene& scene) {
    CardAtlasResult data = LoadCardAtlasFile(scene.engine());
    if (!data.data) return ShowCardDataError(scene, data.error);

    // the whole grid, 7 x 8 cells, fits the portrait view at this distance
    Camera& camera = AddMainCamera(scene, {0, 0, -28});
    camera.backgroundColor = {0.03f, 0.22f, 0.14f, 1};

    CardKit kit = AddCardKit(scene, *data.data);
    GameObject& deckObject = scene.CreateObject("Deck");
    auto& deck = deckObject.AddComponent<DeckStandard>();
    deck.Atlas = kit.atlas;
    deck.Stock = kit.stock;
    deck.Initialize();

    GameObject& grid = scene.CreateObject("Grid");
    const auto& items = deck.deck.m_itemList;
    for (size_t i = 0; i < items.size(); ++i) {
        Card& card = MakeCard(scene, &grid, items[i].Card, "Card " + items[i].Card->Text + " " + items[i].Card->Symbol);
        card.transform().localPosition = Cell(int(i));
        for (int down : kFaceDown)
            if (down == int(i)) card.transform().localRotation = Quat::Euler(0, 180, 0);
    }

    // the free cells of the last row: the deck (a few cards face down, a little apart in depth)
    // at the right, the table spot three cells to its left
    const Vec3 deckPoint = Cell(kColumns * 8 - 1);
    for (int k = 0; k < 3; ++k) {
        Card& pile = MakeCard(scene, &deckObject, items.back().Card, "Pile");
        pile.transform().localPosition = deckPoint + Vec3{0.04f * float(k), 0.04f * float(k), -0.02f * float(k) + 0.1f};
        pile.transform().localRotation = Quat::Euler(0, 180, 0);
    }
    Card& flyer = MakeCard(scene, &deckObject, items[0].Card, "Flyer");
    flyer.transform().localPosition = deckPoint;
    flyer.transform().localRotation = Quat::Euler(0, 180, 0);

    auto& gallery = scene.CreateObject("Gallery").AddComponent<CardGallery>();
    gallery.flyer = flyer;
    gallery.deckPoint = deckPoint + Vec3{0, 0, -0.05f};
    gallery.tablePoint = Cell(kColumns * 8 - 4) + Vec3{0, 0, -0.05f};
}

}  // namespace sundral::cards
