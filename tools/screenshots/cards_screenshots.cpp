// Renders the card scenes headless: the card gallery with a card in flight and landed, and the
// double-up game entered from "Plumtide" with a stake of 40: the table before the first bet, a
// card turning over in flight, a row of five cards after four right guesses, and the loss.
//   cards_screenshots OUT_DIR [SEED] → cards-gallery.png, cards-gallery-landed.png, double-up.png,
//   double-up-flight.png, double-up-row.png, double-up-loss.png
#include <string>

#include "bonus/cards/card_game.h"
#include "bonus/cards/card_gallery.h"
#include "bonus/cards/card_scenes.h"
#include "core/camera.h"
#include "core/physics3d.h"
#include "flow/scene_names.h"
#include "profile/carriers.h"
#include "profile/user_data.h"
#include "tools/screenshots/screenshot_world.h"

namespace {

using namespace sundral;
using namespace sundral::shots;

// Presses and releases the pointer over a table button, as a player's tap.
void Tap(Engine& engine, const char* button) {
    GameObject* object = engine.Find(button);
    Camera* camera = Camera::Main(engine);
    if (!object || !camera) return;
    auto* collider = object->GetComponent<Collider>();
    const Vec3 at = camera->WorldToScreenPoint(collider ? collider->bounds().center : object->transform.position());
    engine.input.Push({.kind = InputEvent::Kind::PointerDown, .position = {at.x, at.y}});
    engine.Step(kStep, false);
    engine.input.Push({.kind = InputEvent::Kind::PointerUp, .position = {at.x, at.y}});
}

// The colour of the card the next bet will be decided on: the deck's top card, or for the first
// bet of a visit the top card the coming shuffle will leave (from a copy of the generator).
std::string NextColour(Engine& engine, cards::CardGame& game) {
    cards::CardDeckModel pile = game.Deck->deck;
    if (game.m_state != cards::GameState::Started) {
        Random copy = engine.random;
        pile.Reset();
        pile.Shuffle(copy);
    }
    return pile.m_cards.empty() ? "red" : std::string(cards::CardColor(pile.m_cards.back()->Symbol));
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = OutDir(argc, argv, "cards_screenshots OUT_DIR [SEED]");
    if (!out) return 2;
    ScreenshotWorld world("sundral-cards-screenshots", SeedArg(argc, argv, 11));
    if (!world.ok()) return 1;
    Engine& engine = world.engine();
    cards::RegisterCardScenes(engine.scenes);
    bool ok = true;

    // the gallery: the first flight leaves at 0.5 s; half way at 0.75 s
    engine.LoadSceneNow(cards::kCardGalleryScene);
    Frames(engine, 45);
    ok = world.Save(*out / "cards-gallery.png") && ok;
    Frames(engine, 45);
    ok = world.Save(*out / "cards-gallery-landed.png") && ok;

    // into the double-up game the way the slot machine goes: the win taken off as the stake
    engine.LoadSceneNow(scenes::kPlumtide);
    Frames(engine, 10);
    if (auto* profile = engine.FindObjectOfType<UserData>()) {
        profile->coins -= 40;
        profile->isDoubleWinScene = true;
    }
    BetScore::Class(engine.runState).coins = 40;
    engine.LoadSceneNow(scenes::kDoubleUp);
    Frames(engine, 30);
    ok = world.Save(*out / "double-up.png") && ok;
    auto* game = engine.FindObjectOfType<cards::CardGame>();
    if (!game) return 1;

    // four right guesses: the first card in flight, turning over
    Tap(engine, NextColour(engine, *game) == "red" ? "red" : "black");
    Frames(engine, 18);
    ok = world.Save(*out / "double-up-flight.png") && ok;
    Frames(engine, 34);
    for (int i = 0; i < 3; ++i) {
        Tap(engine, NextColour(engine, *game) == "red" ? "red" : "black");
        Frames(engine, 40);
    }
    // the fifth card, landed
    Tap(engine, NextColour(engine, *game) == "red" ? "red" : "black");
    Frames(engine, 45);
    ok = world.Save(*out / "double-up-row.png") && ok;
    // and a wrong guess
    Tap(engine, NextColour(engine, *game) == "red" ? "black" : "red");
    Frames(engine, 45);
    ok = world.Save(*out / "double-up-loss.png") && ok;
    return ok ? 0 : 1;
}
