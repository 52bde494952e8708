// A run of the scene flow for tests: the scene harness with the real SQLite store, the flow's
// scenes registered under their names, and empty stand-ins for the consent screen and the slot
// machine's scene "Plumtide" (the flow only needs to reach them).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/engine.h"
#include "core/prefs.h"
#include "flow/bonus_placeholders.h"
#include "flow/lobby_scene.h"
#include "flow/scene_names.h"
#include "flow/startup.h"
#include "flow/tessaro_demo.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "profile/pref_keys.h"
#include "tests/support/press_object.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {

class FlowWorld {
public:
    explicit FlowWorld(HarnessOptions options = {}) : h(std::move(options)) {
        prefs = SqlitePrefs::Open(h.dataDir() / "prefs.sqlite", h.log());
        h.engine().services.prefs = prefs;
        // consent was given on an earlier run: the title's consent panel closes on its first
        // frame and sends no country check (the panel has tests of its own)
        prefs->SetInt(prefkeys::kAgreeBool, 1);
        SceneRegistry& scenes = h.engine().scenes;
        scenes.Register(std::string(scenes::kStartUp), BuildStartup);
        // the consent screen has tests of its own; here it is only where the start-up leads
        scenes.Register(std::string(scenes::kConsent), [](Scene& scene) { scene.CreateObject("ConsentScreen"); });
        scenes.Register(std::string(scenes::kEntry), BuildTessaroDemo);
        scenes.Register(std::string(scenes::kLobby), BuildLobby);
        scenes.Register(std::string(scenes::kPlumtide), [](Scene& scene) { scene.CreateObject("EmptyMachine"); });
        RegisterMissingPlaceholders(scenes);
    }

    std::string_view SceneName() { return h.engine().scene().name(); }

    SceneHarness h;
    std::shared_ptr<Prefs> prefs;
};

}  // namespace sundral::test
