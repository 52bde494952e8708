// A run of the scene "memorygame_ox" for the memory game's tests: the scene harness, the real
// SQLite store, and an asset folder of its own whose config/memory.json comes first (the game's
// pictures and sounds from the source and build trees behind it).
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bonus/memory/memory_game.h"
#include "bonus/memory/memory_scene.h"
#include "core/camera.h"
#include "core/engine.h"
#include "flow/scene_names.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {

// The shipped pictures, in the shipped order.
inline const std::vector<std::string> kPictures = {
    "sprites/memory/shell.svg", "sprites/memory/starfish.svg", "sprites/memory/fish.svg",
    "sprites/memory/crab.svg",  "sprites/memory/anchor.svg",   "sprites/memory/moon.svg",
    "sprites/memory/sun.svg",   "sprites/memory/pearl.svg",    "sprites/memory/crown.svg"};

// `kinds` of the shipped pictures valued 10, 20, 30 …
inline std::string MemoryFile(int kinds) {
    std::string cards, values;
    for (int i = 0; i < kinds; ++i) {
        cards += (i ? ", \"" : "\"") + kPictures[size_t(i) % kPictures.size()] + "\"";
        values += (i ? ", " : "") + std::to_string(10 * (i + 1));
    }
    return "{ \"cards\": [" + cards + "], \"value\": [" + values + "] }";
}

class TempAssets {
public:
    explicit TempAssets(const std::string& memoryJson) {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() / ("sundral-memory-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_ / "config");
        std::ofstream(root_ / "config" / "memory.json") << memoryJson;
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path root_;
};

struct MemoryWorldOptions {
    std::string memoryJson = MemoryFile(6);
    uint64_t seed = 424242;
    // runs inside the scene's builder, after it: fields set here are seen by every Awake
    std::function<void(Scene&)> tweak;
};

class MemoryWorld {
public:
    explicit MemoryWorld(MemoryWorldOptions options = {})
        : assets(options.memoryJson), h(HarnessOptions{.seed = options.seed, .assetRoots = Roots(assets.root())}) {
        prefs = SqlitePrefs::Open(h.dataDir() / "prefs.sqlite", h.log());
        h.engine().services.prefs = prefs;
        h.LoadScene(std::string(scenes::kMemory), [tweak = options.tweak](Scene& s) {
            BuildMemoryGame(s);
            if (tweak) tweak(s);
        });
        h.Step();
    }

    GameObject& camera() { return *h.Find(kMemoryCameraName); }
    Logic& logic() { return *camera().GetComponent<Logic>(); }
    Shuffle& shuffle() { return *camera().GetComponent<Shuffle>(); }
    std::vector<MemoryCard*> Cards() {
        std::vector<MemoryCard*> out;
        for (const auto& c : shuffle().allMemoryCard) out.push_back(c.Get());
        return out;
    }
    // The cards of one kind, in layout order.
    std::vector<MemoryCard*> OfKind(int kind) {
        std::vector<MemoryCard*> out;
        for (MemoryCard* c : Cards())
            if (c->cardnumber == kind) out.push_back(c);
        return out;
    }
    // Presses the pointer over the card's centre (one frame down, one frame up), as a player does.
    void Turn(const MemoryCard& card) {
        const Vec3 at = Camera::Main(h.engine())->WorldToScreenPoint(card.transform().position());
        h.ClickAt({at.x, at.y});
    }
    float MemoryCoins() { return MemoryScore::Class(h.engine().runState).coins; }

    TempAssets assets;
    SceneHarness h;
    std::shared_ptr<Prefs> prefs;

private:
    static std::vector<std::filesystem::path> Roots(const std::filesystem::path& first) {
        return {first, std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets",
                std::filesystem::path(SUNDRAL_BUILD_DIR) / "assets"};
    }
};

}  // namespace sundral::test
