// The lobby: entries open their scene only when the stored level reaches theirs, a locked entry
// shows its lock and, under the pointer, "Level N"; "ComingSoon Logo" entries never open and never
// lock; the page buttons stop at 0 and 4 and a load starts at page 0; the lobby's file is read,
// checked against the registered scenes and pictures, and a broken one leaves the main machine.
#include <gtest/gtest.h>

#include <fstream>

#include "core/gui.h"
#include "core/resources.h"
#include "flow/lobby.h"
#include "flow/lobby_config.h"
#include "profile/pref_keys.h"
#include "tests/flow/flow_world.h"
#include "fixtures/temp_folder.h"

namespace sundral {
namespace {

using test::FlowWorld;

constexpr std::string_view kPlumtideIcon = "sprites/lobby/Plumtide.svg";
// The picture alone marks an entry as coming soon. The cases below still give such entries the
// scene "Alpha", so an entry that wrongly opened would be noticed.
constexpr std::string_view kComingSoonIconFile = "sprites/lobby/ComingSoon Logo.svg";

struct EntrySpec {
    std::string_view icon;
    std::string sceneName;
    int levelToUnlock;
};

// A lobby of the given entries at `position`; the scene "Alpha" is where an unlocked entry leads.
class LobbyWorld : public FlowWorld {
public:
    // The lobby is registered under a name and not built directly, so a test can load "TestLobby"
    // again and get a new one. The builder runs on every such load, long after the constructor's
    // arguments are gone, which is why it holds copies of `entries` and `position`.
    explicit LobbyWorld(std::vector<EntrySpec> entries, Vec3 position = {}) {
        h.engine().scenes.Register("Alpha", [](Scene&) {});
        h.engine().scenes.Register("TestLobby", [this, entries, position](Scene& scene) {
            Resources& res = scene.engine().Module<Resources>();
            GameObject& o = scene.CreateObject("Lobby");
            o.transform.localPosition = position;
            auto& lobby = o.AddComponent<Lobby>();
            lobby.lockTexture = res.LoadTexture("sprites/ui/lock.svg");
            for (const EntrySpec& e : entries)
                lobby.slotData.push_back({res.LoadTexture(e.icon), e.sceneName, e.levelToUnlock});
            // The local `lobby` hides the member, hence `this->`. The member is set again on each
            // load and so follows the newest lobby.
            this->lobby = lobby;
        });
        h.LoadScene(std::string("TestLobby"));
        h.Step();
    }

    // The centre of entry slot `i` of the page shown, GUI pixels from the top-left.
    Vec2 SlotCentre(int i) const {
        // The strip is five buttons of 44 and six gaps of 5, 250 wide and centred on 240, so it
        // starts at 115. Slots repeat every 44 + 5 = 49 pixels: slot 0 has its centre at x = 115 +
        // 5 + 22 = 142, slot 1 at 191, and both at y = 127.
        const float left = 240 - (44 * 5 + 30) / 2.0f;
        return {left + 5 + 49.0f * float(i) + 22, 90 + 5 + 32};
    }
    void Hover(Vec2 gui) {
        // Input counts y from the bottom of the 800-high window and the GUI from the top, so a GUI
        // y of 127 is pushed as 673.
        h.engine().input.Push({InputEvent::Kind::PointerMove, {gui.x, 800 - gui.y}});
        h.Step();
    }
    // A click; a scene load it asks for in the GUI pass happens in the frame after.
    void Click(Vec2 gui) {
        h.ClickAt({gui.x, 800 - gui.y});
        h.Step();
    }
    // The list shows the last frame that ran. A change to the store or the pointer needs a Step
    // before it can be seen here.
    const DrawList& Drawn() { return *h.engine().Module<Gui>().FrameDrawList(); }
    bool DrewText(std::string_view text) {
        for (const DrawCommand& c : Drawn())
            if (c.kind == DrawCommand::Kind::Text && c.text == text) return true;
        return false;
    }
    // Locks are told from entry icons by the identity of their texture, so the lobby must draw the
    // very object held in `lockTexture`.
    int LocksDrawn() {
        int n = 0;
        for (const DrawCommand& c : Drawn())
            if (c.kind == DrawCommand::Kind::Picture && c.texture == lobby->lockTexture) ++n;
        return n;
    }

    Ref<Lobby> lobby;
};

TEST(Lobby, AnEntryOpensAtItsLevelShowsItsLockBelowItAndComingSoonNeverOpensOrLocks) {
    struct Case {
        const char* name;
        EntrySpec entry;
        int storedLevel;
        bool opens;
        bool locked;
    };
    // The level is compared inclusively: stored 3 opens an entry that asks for 3. The last row
    // asks for 9 with 2 stored, which would lock an ordinary entry but leaves a coming-soon one
    // without a lock.
    const Case cases[] = {
        {"unlocked", {kPlumtideIcon, "Alpha", 1}, 4, true, false},
        {"at its level", {kPlumtideIcon, "Alpha", 3}, 3, true, false},
        {"locked", {kPlumtideIcon, "Alpha", 5}, 2, false, true},
        {"coming soon", {kComingSoonIconFile, "Alpha", 0}, 4, false, false},
        {"coming soon above the level", {kComingSoonIconFile, "Alpha", 9}, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyWorld w({c.entry});
        w.prefs->SetInt(prefkeys::kLevel, c.storedLevel);
        // The constructor has already drawn a frame before the level was stored, so another is
        // needed for the locks to follow it.
        w.h.Step();
        EXPECT_EQ(w.LocksDrawn(), c.locked ? 1 : 0);
        EXPECT_FALSE(w.DrewText("Level " + std::to_string(c.entry.levelToUnlock))) << "only under the pointer";

        w.Hover(w.SlotCentre(0));
        EXPECT_EQ(w.DrewText("Level " + std::to_string(c.entry.levelToUnlock)), c.locked);
        // The list has one entry, so slot 3 is an empty part of the strip and the pointer there is
        // over no entry.
        w.Hover(w.SlotCentre(3));
        EXPECT_FALSE(w.DrewText("Level " + std::to_string(c.entry.levelToUnlock))) << "the pointer left the entry";

        // The click comes last because an entry that opens replaces the lobby scene, after which
        // there is no hint or lock left to look at.
        w.Click(w.SlotCentre(0));
        EXPECT_EQ(w.SceneName(), c.opens ? "Alpha" : "TestLobby");
    }
}

TEST(Lobby, TheLockSitsAtItsOffsetFromTheEntryAndTheHintOverTheEntrysUpperHalf) {
    LobbyWorld w({{kPlumtideIcon, "Alpha", 1}, {kPlumtideIcon, "Alpha", 7}});
    w.prefs->SetInt(prefkeys::kLevel, 1);
    w.Hover(w.SlotCentre(1));
    // The left edge of the second slot: strip start 115, one gap of 5 and one step of 49 give 169.
    const float entryX = 115 + 5 + 49;
    // The loop compares only the commands it finds, so without these flags a frame that drew
    // neither lock nor hint would pass.
    bool lock = false, hint = false;
    for (const DrawCommand& c : w.Drawn()) {
        if (c.kind == DrawCommand::Kind::Picture && c.texture == w.lobby->lockTexture) {
            // The entry's corner is (169, 95) and the offset (10, 22), so the lock covers x 179 to
            // 203 and y 117 to 141.
            EXPECT_EQ(c.rect, (Rect{entryX + 10, 90 + 5 + 22, 24, 24}));
            lock = true;
        }
        if (c.kind == DrawCommand::Kind::Text && c.text == "Level 7") {
            // The entry is 64 high from y = 95, so its upper half ends at 127 and the whole text
            // rectangle must lie between the two.
            EXPECT_GE(c.rect.y, 95);
            EXPECT_LE(c.rect.yMax(), 95 + 32);
            hint = true;
        }
    }
    EXPECT_TRUE(lock);
    EXPECT_TRUE(hint);
}

TEST(Lobby, PagesStopAtZeroAndFourWhateverTheEntriesAndTheSixthEntryIsTheFirstOfPageOne) {
    // Five fillers take slots 0 to 4 of page 0, which makes the entry pushed after them number 5,
    // the first one of page 1.
    std::vector<EntrySpec> entries(5, {kComingSoonIconFile, "", 0});
    entries.push_back({kPlumtideIcon, "Alpha", 1});
    LobbyWorld w(entries);
    w.prefs->SetInt(prefkeys::kLevel, 1);
    // Centres of the two page buttons, each 40 wide: "<" starts at 75 and ">" at 480 - 115 = 365,
    // giving x = 95 and x = 385.
    const Vec2 previous{75 + 20, 90 + 37}, next{480 - 115 + 20, 90 + 37};
    w.Click(previous);
    EXPECT_FLOAT_EQ(w.lobby->pageNumber, 0);
    w.Click(next);
    EXPECT_FLOAT_EQ(w.lobby->pageNumber, 1);
    // From page 1, six clicks would lead to 7, but the count stops at 4 even though six entries
    // fill only two pages. The three clicks back must then give 1; had the extra clicks been
    // remembered, they would give 4.
    for (int i = 0; i < 6; ++i) w.Click(next);
    EXPECT_FLOAT_EQ(w.lobby->pageNumber, 4);
    for (int i = 0; i < 3; ++i) w.Click(previous);
    EXPECT_FLOAT_EQ(w.lobby->pageNumber, 1);

    // the entry that was off the strip is under the first slot now
    w.Click(w.SlotCentre(0));
    EXPECT_EQ(w.SceneName(), "Alpha");
    // The click above left for "Alpha", so this builds a new lobby, which must not take over page
    // 1 from the old one.
    w.h.LoadScene(std::string("TestLobby"));
    EXPECT_FLOAT_EQ(w.h.FindBehaviour<Lobby>("Lobby")->pageNumber, 0) << "every load shows page 0";
}

TEST(Lobby, WithNoEntriesOnlyThePageButtonsAreDrawn) {
    LobbyWorld w({});
    w.h.Step();
    int texts = 0, pictures = 0;
    for (const DrawCommand& c : w.Drawn()) {
        if (c.kind == DrawCommand::Kind::Text) ++texts;
        if (c.kind == DrawCommand::Kind::Picture) ++pictures;
    }
    // The totals rule out leftovers such as a hint or a lock; the two texts have to be "<" and
    // ">".
    EXPECT_EQ(texts, 2);
    EXPECT_EQ(pictures, 0);
    EXPECT_TRUE(w.DrewText("<"));
    EXPECT_TRUE(w.DrewText(">"));
}

TEST(Lobby, LeavesNoPointerToItsSkinInTheGuiForTheFrameAfterIt) {
    LobbyWorld w({{kPlumtideIcon, "Alpha", 1}});
    w.h.Step();
    // the next scene's first GUI call may read the skin before it sets one of its own
    EXPECT_NE(&w.h.engine().Module<Gui>().CurrentSkin(), &w.lobby->menuSkin);
}

TEST(Lobby, LogsAwakeAndMakesTheProfileAtItsPositionWhenNoSceneMadeIt) {
    // The position differs from the default, so a profile made at the origin would fail. The
    // constructor's own frame is enough for the log line and the profile, hence no Step here.
    LobbyWorld w({}, {1, 2, 0});
    EXPECT_TRUE(w.h.log().Contains("awake"));
    auto players = w.h.engine().FindGameObjectsWithTag("Player");
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]->name, "UserData(Clone)");
    EXPECT_EQ(players[0]->transform.position(), (Vec3{1, 2, 0}));
    w.h.LoadScene(std::string("TestLobby"));
    EXPECT_EQ(w.h.engine().FindGameObjectsWithTag("Player").size(), 1u) << "the kept profile is found";
}

// ---- The lobby's file ------------------------------------------------------------------------

std::string ReadFault(std::string_view text) {
    // The parser and the reader share one fault. Text that is not JSON never reaches
    // ReadLobbyConfig, and the message is then the parser's.
    DataFault fault{"lobby.json"};
    if (auto json = ParseDataText(text, fault)) ReadLobbyConfig(*json, fault);
    return fault.message;
}

TEST(LobbyFile, AFaultIsNamedByItsFieldAndAWholeFileReadsAsWritten) {
    const std::string entry = R"({"Icon": "a.svg", "sceneName": "Plumtide", "levelToUnlock": 3})";
    const std::string tail = R"(, "lockTexture": "lock.svg"})";
    // Each row breaks one thing: a list left out, a field name in the wrong case, a text for a
    // number, a negative size, a pair with one number, an unknown field, and a file that is no
    // object. Field names are therefore matched exactly, and extra fields are refused.
    const struct {
        std::string text;
        std::string fault;
    } cases[] = {
        {R"({"lockTexture": "lock.svg"})", "lobby.json:/slotData: "},
        {R"({"slotData": [{"icon": "a.svg", "sceneName": "P", "levelToUnlock": 1}])" + tail, "lobby.json:/slotData/0/Icon: "},
        {R"({"slotData": [{"Icon": "a.svg", "sceneName": "P", "levelToUnlock": "two"}])" + tail,
         "lobby.json:/slotData/0/levelToUnlock: "},
        {R"({"slotData": [)" + entry + R"(], "buttonSize": [-44, 64])" + tail, "lobby.json:/buttonSize: must not be negative"},
        {R"({"slotData": [)" + entry + R"(], "lockSize": [24])" + tail, "lobby.json:/lockSize: "},
        {R"({"slotData": [)" + entry + R"(], "pages": 5)" + tail, "lobby.json:/pages: "},
        {R"([1, 2])", "lobby.json:/: must be an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string fault = ReadFault(c.text);
        // Only the beginning is compared. A row ending in ": " fixes the file and the field and
        // leaves the rest of the message free.
        EXPECT_EQ(fault.substr(0, c.fault.size()), c.fault) << fault;
    }

    DataFault fault{"lobby.json"};
    auto json = ParseDataText(R"({"slotData": [)" + entry + R"(], "buttonSize": [50, 70], "lockOffset": [1, 2])" + tail, fault);
    const auto config = ReadLobbyConfig(*json, fault);
    ASSERT_TRUE(config) << fault.message;
    ASSERT_EQ(config->slotData.size(), 1u);
    EXPECT_EQ(config->slotData[0].Icon, "a.svg");
    EXPECT_EQ(config->slotData[0].sceneName, "Plumtide");
    EXPECT_EQ(config->slotData[0].levelToUnlock, 3);
    EXPECT_EQ(config->buttonSize, (Vec2{50, 70}));
    EXPECT_EQ(config->lockOffset, (Vec2{1, 2}));
    EXPECT_EQ(config->lockSize, (Vec2{24, 24})) << "absent: the default";
}

TEST(LobbyFile, TheCheckNamesUnregisteredScenesAndPicturesThatDoNotLoadButNotComingSoonScenes) {
    LobbyConfig config;
    config.slotData = {{"sprites/lobby/Plumtide.svg", "Plumtide", 1},
                       {"sprites/lobby/Gone.svg", "Nowhere", 2},
                       {"sprites/lobby/ComingSoon Logo.svg", "", 0}};
    config.lockTexture = "sprites/ui/lock.svg";
    // The two functions stand for the scene table and the picture loader, so the check runs
    // without an engine or any files. The third entry has an empty scene name and still gives no
    // fault.
    const auto faults = CheckLobbyConfig(
        config, "lobby.json", [](std::string_view name) { return name == "Plumtide"; },
        [](std::string_view path) { return path != "sprites/lobby/Gone.svg"; });
    // The order counts: within an entry the picture's fault comes before the scene's.
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "lobby.json:/slotData/1/Icon: the picture \"sprites/lobby/Gone.svg\" does not load",
                          "lobby.json:/slotData/1/sceneName: no scene named \"Nowhere\" is registered",
                      }));
}

TEST(LobbyFile, TheShippedLobbyShowsTheMachineAndFourComingSoonEntriesClearOfThePageButtons) {
    FlowWorld w;
    ASSERT_TRUE(w.h.LoadScene(std::string(scenes::kLobby)));
    w.h.Step();
    EXPECT_FALSE(w.h.log().Contains("LOBBY:")) << "the shipped file reads and checks clean";
    auto* lobby = w.h.FindBehaviour<Lobby>("Lobby");
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(lobby->slotData.size(), 5u);
    EXPECT_EQ(lobby->slotData[0].sceneName, "Plumtide");
    // The icon's name, and not its path, is what equals kComingSoonIcon.
    for (size_t i = 1; i < 5; ++i) EXPECT_EQ(lobby->slotData[i].Icon->name, kComingSoonIcon);
    // the strip lies between the "<" (75 … 115) and ">" (365 … 405) buttons of a 480-wide window
    const float width = lobby->buttonSize.x * 5 + 30;
    // With buttons 44 wide the strip is 250 and touches both page buttons exactly, from 115 to
    // 365. A width of 45 would make it 255, start it at 112.5 and fail here.
    EXPECT_GE(240 - width / 2, 115);
    EXPECT_LE(240 + width / 2, 365);
}

TEST(LobbyFile, ABrokenFileIsLoggedAndTheLobbyOffersTheMainMachineAlone) {
    TempFolder assets;
    std::filesystem::create_directories(assets / "config");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the lobby reads it. The folder has to exist first, as a stream does not create one.
    std::ofstream(assets / "config" / "lobby.json") << R"({"slotData": [{"Icon": 5}]})";
    // The temporary folder is listed first, so its lobby.json is the one read, while the pictures
    // still come from the real assets in the second root.
    FlowWorld w({.assetRoots = {assets.Path(), std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets"}});
    ASSERT_TRUE(w.h.LoadScene(std::string(scenes::kLobby)));
    EXPECT_TRUE(w.h.log().Contains("LOBBY: config/lobby.json:/slotData/0/Icon: ")) << "the file and the field";
    auto* lobby = w.h.FindBehaviour<Lobby>("Lobby");
    ASSERT_NE(lobby, nullptr);
    ASSERT_EQ(lobby->slotData.size(), 1u);
    // The fallback has to be playable: its scene is the main machine, level 1 unlocks it, and its
    // picture must have loaded.
    EXPECT_EQ(lobby->slotData[0].sceneName, "Plumtide");
    EXPECT_EQ(lobby->slotData[0].levelToUnlock, 1);
    ASSERT_NE(lobby->slotData[0].Icon, nullptr);
}

}  // namespace
}  // namespace sundral
