// Building one card's mesh and a whole deck's, from the shipped atlas; the card gallery's frame
// in the software renderer at 480 x 800.
#include <benchmark/benchmark.h>

#include "bonus/cards/card_atlas_file.h"
#include "bonus/cards/card_gallery.h"
#include "bonus/cards/card_mesh.h"
#include "core/engine.h"
#include "core/mesh.h"
#include "platform/sdl/sdl_surface_backend.h"

namespace {

using namespace sundral;

std::unique_ptr<Engine> MakeEngine() {
    EngineConfig config;
    config.logToStderr = false;
    config.seed = 7;
    config.assetRoots = {std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets"};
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

}  // namespace

BENCHMARK_MAIN();
