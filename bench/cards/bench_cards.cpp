// Building one card's mesh and a whole deck's, from the shipped atlas; the card gallery's and
// the double-up table's frames in the software renderer at 480 x 800.
#include <benchmark/benchmark.h>

#include "bonus/cards/blackjack_scene.h"
#include "bonus/cards/card_atlas_file.h"
#include "bonus/cards/card_game.h"
#include "bonus/cards/card_gallery.h"
#include "bonus/cards/card_mesh.h"
#include "core/engine.h"
#include "core/camera.h"
#include "core/mesh.h"
#include "core/physics3d.h"
#include "profile/carriers.h"
#include "platform/sdl/sdl_surface_backend.h"

namespace {

using namespace sundral;

std::unique_ptr<Engine> MakeEngine() {
    EngineConfig config;
    config.logToStderr = false;
    config.seed = 7;
    config.assetRoots = {std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets", std::filesystem::path(SUNDRAL_BUILD_DIR) / "assets"};
    return std::make_unique<Engine>(config);
}

// The deck's 52 definitions on the shipped atlas.
std::vector<cards::DeckItem> Deck(Engine& engine) {
    cards::CardAtlasResult data = cards::LoadCardAtlasFile(engine);
    if (!data.data) return {};
    return cards::StandardDeckItems(data.data->atlas, data.data->stock, engine.log);
}

// One card, from its definition to the engine mesh (validation, sub-meshes, assembly with
// bounds and normals); `state.range(0)` picks the card: 0 the ace of hearts, 9 its ten, 12 its
// king.
void BuildOneCard(benchmark::State& state) {
    auto engine = MakeEngine();
    auto deck = Deck(*engine);
    if (deck.empty()) return state.SkipWithError("the card atlas does not load");
    const cards::CardDef& def = *deck[size_t(state.range(0))].Card;
    std::shared_ptr<Material> lastMat;
    size_t vertices = 0, triangles = 0;
    for (auto _ : state) {
        auto built = cards::BuildCardMesh(&def, lastMat, engine->log);
        auto mesh = cards::AssembleMesh(*built);
        vertices = mesh->vertices.size();
        triangles = mesh->triangles().size() / 3;
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["vertices"] = double(vertices);
    state.counters["triangles"] = double(triangles);
}
BENCHMARK(BuildOneCard)->Arg(0)->Arg(9)->Arg(12)->Unit(benchmark::kMicrosecond);

void BuildFiftyTwoCards(benchmark::State& state) {
    auto engine = MakeEngine();
    auto deck = Deck(*engine);
    if (deck.empty()) return state.SkipWithError("the card atlas does not load");
    std::shared_ptr<Material> lastMat;
    for (auto _ : state)
        for (const auto& item : deck) {
            auto built = cards::BuildCardMesh(item.Card.get(), lastMat, engine->log);
            benchmark::DoNotOptimize(cards::AssembleMesh(*built));
        }
}
BENCHMARK(BuildFiftyTwoCards)->Unit(benchmark::kMicrosecond);

void GalleryFrameSoftware(benchmark::State& state) {
    auto engine = MakeEngine();
    engine->scenes.Register(std::string(cards::kCardGalleryScene), cards::BuildCardGallery);
    auto backend = SdlSurfaceBackend::Create(*engine, 480, 800);
    engine->SetBackend(backend);
    engine->LoadSceneNow(cards::kCardGalleryScene);
    // past the first flight, with the atlas rasterised
    for (int i = 0; i < 90; ++i) engine->Step(1.0f / 60.0f, true);
    for (auto _ : state) engine->Step(1.0f / 60.0f, true);
    state.counters["render_us"] = engine->profile.render;
}
BENCHMARK(GalleryFrameSoftware)->Unit(benchmark::kMillisecond);

// "Blackjack" with 20 cards on the table (they run off the right edge, as they do in play), the
// outlined labels, the felt and the buttons. Also reported: frames from the press on "red" to
// the card at rest on the table.
void BlackjackFrameSoftware(benchmark::State& state) {
    auto engine = MakeEngine();
    engine->scenes.Register(std::string(cards::kBlackjackScene), cards::BuildBlackjack);
    auto backend = SdlSurfaceBackend::Create(*engine, 480, 800);
    engine->SetBackend(backend);
    BetScore::Class(engine->runState).coins = 40;
    engine->LoadSceneNow(cards::kBlackjackScene);
    for (int i = 0; i < 10; ++i) engine->Step(1.0f / 60.0f, true);
    auto* game = engine->FindObjectOfType<cards::CardGame>();
    GameObject* red = engine->Find("red");
    Camera* camera = Camera::Main(*engine);
    if (!game || !red || !camera) return state.SkipWithError("the table did not build");

    // a press on "red" through the pointer, then frames until the card lies still
    const Vec3 at = camera->WorldToScreenPoint(red->GetComponent<Collider>()->bounds().center);
    engine->input.Push({.kind = InputEvent::Kind::PointerDown, .position = {at.x, at.y}});
    int frames = 0;
    do {
        engine->Step(1.0f / 60.0f, true);
        ++frames;
    } while ((!game->lastCard || game->lastCard->m_flying) && frames < 600);
    engine->input.Push({.kind = InputEvent::Kind::PointerUp, .position = {at.x, at.y}});

    while (game->m_dealer.size() < 20 && game->m_dealer.size() < 52) game->HitDealer();
    for (int i = 0; i < 60; ++i) engine->Step(1.0f / 60.0f, true);
    for (auto _ : state) engine->Step(1.0f / 60.0f, true);
    state.counters["render_us"] = engine->profile.render;
    state.counters["press_to_landing_frames"] = double(frames);
    state.counters["cards"] = double(game->m_dealer.size());
}
BENCHMARK(BlackjackFrameSoftware)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
