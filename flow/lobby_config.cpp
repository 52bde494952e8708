// Reading and checking the lobby's file.
#include "flow/lobby_config.h"

#include <fmt/format.h>

#include "flow/scene_names.h"

namespace sundral {

namespace {

// Turns the lobby's JSON into a LobbyConfig and checks it in two separate stages. Loading passes
// the parsed file to ReadLobbyConfig, whose readers share one DataFault, so a fault in one entry
// rejects the whole document. CheckLobbyConfig takes a config that was already read and only lists
// names that do not resolve, leaving it to the caller what to do with them.
bool ReadSize(ObjectReader& r, std::string_view key, Vec2& out) {
    r.Vector2(key, out);
    if (!r.Ok()) return false;
    // Written as a negated test so that NaN fails too; zero passes.
    if (!(out.x >= 0 && out.y >= 0)) return r.Fail(key, "must not be negative");
    return true;
}

}  // namespace

std::optional<LobbyConfig> ReadLobbyConfig(const Json& json, DataFault& fault) {
    if (!json.is_object()) {
        fault.Set("", "must be an object");
        return std::nullopt;
    }
    LobbyConfig config;
    ObjectReader r(fault, json);
    r.Array("slotData", true, [&](const Json& j, const std::string& path) {
        if (!j.is_object()) {
            fault.Set(path, "must be an object");
            // Leaves only this callback; the recorded fault makes the function return nothing at
            // its end.
            return;
        }
        LevelInfoConfig entry;
        ObjectReader e(fault, j, path);
        e.String("Icon", entry.Icon, true);
        e.String("sceneName", entry.sceneName, true);
        e.Int("levelToUnlock", entry.levelToUnlock, true);
        e.Finish();
        config.slotData.push_back(std::move(entry));
    });
    // The result can be ignored because a failure stays in the fault, which is tested before
    // returning.
    ReadSize(r, "buttonSize", config.buttonSize);
    r.String("lockTexture", config.lockTexture, true);
    ReadSize(r, "lockSize", config.lockSize);
    // Read without the sign check, so a negative offset is accepted and moves the lock left or up.
    r.Vector2("lockOffset", config.lockOffset);
    // Comes after the field reads, since it can only tell unknown fields once the known ones were
    // asked for.
    r.Finish();
    if (!fault.Ok()) return std::nullopt;
    return config;
}

std::optional<LobbyConfig> LoadLobbyConfig(const std::filesystem::path& file, DataFault& fault) {
    auto json = LoadDataFile(file, fault);
    if (!json) return std::nullopt;
    return ReadLobbyConfig(*json, fault);
}

// Sizes and lock offset keep the defaults of LobbyConfig.
LobbyConfig FallbackLobbyConfig() {
    LobbyConfig config;
    config.slotData.push_back({.Icon = "sprites/lobby/Plumtide.svg", .sceneName = std::string(DefData::mainScene),
                               .levelToUnlock = 1});
    config.lockTexture = "sprites/ui/lock.svg";
    return config;
}

// For example, "sprites/lobby/ComingSoon Logo.svg" gives "ComingSoon Logo", which equals
// kComingSoonIcon.
std::string IconName(std::string_view assetPath) { return std::filesystem::path(assetPath).stem().string(); }

std::vector<std::string> CheckLobbyConfig(const LobbyConfig& config, std::string_view file,
                                          const std::function<bool(std::string_view)>& sceneRegistered,
                                          const std::function<bool(std::string_view)>& pictureLoads) {
    std::vector<std::string> faults;
    auto note = [&](std::string_view pointer, std::string_view what) {
        faults.push_back(fmt::format("{}:{}: {}", file, pointer, what));
    };
    // Goes on after a fault, so one call reports them all.
    for (size_t i = 0; i < config.slotData.size(); ++i) {
        const LevelInfoConfig& entry = config.slotData[i];
        const std::string at = JsonPointer("/slotData", i);
        if (!pictureLoads(entry.Icon))
            note(JsonPointer(at, "Icon"), fmt::format("the picture \"{}\" does not load", entry.Icon));
        if (IconName(entry.Icon) != kComingSoonIcon && !sceneRegistered(entry.sceneName))
            note(JsonPointer(at, "sceneName"), fmt::format("no scene named \"{}\" is registered", entry.sceneName));
    }
    if (!pictureLoads(config.lockTexture))
        note("/lockTexture", fmt::format("the picture \"{}\" does not load", config.lockTexture));
    return faults;
}

}  // namespace sundral
