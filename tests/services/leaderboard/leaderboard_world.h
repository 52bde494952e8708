// A visit of the scene "LeaderBoardSampleScene" with the game's services wired to a real
// sundral-services on loopback: the screen's texts read from the GUI pass, and the pointer and
// keys driven as a player would.
#pragma once

#include <string>
#include <vector>

#include "core/gui.h"
#include "core/input.h"
#include "flow/scene_names.h"
#include "profile/carriers.h"
#include "profile/pref_keys.h"
#include "services/leaderboard/leaderboard_client.h"
#include "services/leaderboard/leaderboard_sample.h"
#include "services/leaderboard/leaderboard_scene.h"
#include "tests/support/services_fixture.h"

namespace sundral::test {

class LeaderboardVisit {
public:
    LeaderboardVisit(const std::filesystem::path& dataDir, const ServiceSettings& settings, float balance = 0)
        : h({.dataDir = dataDir}), game(WireGameServices(h, settings)) {
        Score::Class(h.engine().runState).coins = balance;
        h.engine().scenes.Register(std::string(scenes::kPlumtide), [](Scene& s) { s.CreateObject("PlumtideMarker"); });
        h.LoadScene(std::string(scenes::kLeaderboard), BuildLeaderBoardScene);
        h.Step();
    }

    LeaderBoardSample& screen() { return *h.FindBehaviour<LeaderBoardSample>("LeaderBoardSample"); }
    LeaderBoardClient& client() { return *h.FindBehaviour<LeaderBoardClient>("LeaderBoardClient"); }

    // The texts the last GUI pass drew, in order.
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        if (const DrawList* list = h.engine().Module<Gui>().FrameDrawList())
            for (const DrawCommand& c : *list)
                if (c.kind == DrawCommand::Kind::Text) out.push_back(c.text);
        return out;
    }
    bool Shows(std::string_view text) {
        for (const auto& t : Texts())
            if (t == text) return true;
        return false;
    }
    // The colour of the first drawn text equal to `text`.
    Color ColourOf(std::string_view text) {
        if (const DrawList* list = h.engine().Module<Gui>().FrameDrawList())
            for (const DrawCommand& c : *list)
                if (c.kind == DrawCommand::Kind::Text && c.text == text) return c.color;
        return Color::Clear();
    }
    // The screen rectangle (origin top-left) of the first text drawn equal to `text`.
    std::optional<Rect> RectOf(std::string_view text) {
        if (const DrawList* list = h.engine().Module<Gui>().FrameDrawList())
            for (const DrawCommand& c : *list)
                if (c.kind == DrawCommand::Kind::Text && c.text == text) return c.rect;
        return std::nullopt;
    }
    void ClickScreenTopLeft(Vec2 p) { h.ClickAt({p.x, float(h.engine().screen.height) - p.y}); }
    bool ClickText(std::string_view text) {
        const auto r = RectOf(text);
        if (!r) return false;
        ClickScreenTopLeft({r->x + r->width / 2, r->y + r->height / 2});
        return true;
    }
    // Focuses the name field (just right of its label) and types.
    void TypeName(std::string_view name) {
        const auto label = RectOf(leaderboard_text::kYourName);
        ASSERT_TRUE(label);
        const float scale = float(h.engine().screen.width) / screen().native_width;
        ClickScreenTopLeft({label->xMax() + 50 * scale, label->y + label->height / 2});
        h.TypeText(name);
    }
    void Save() { ASSERT_TRUE(ClickText(leaderboard_text::kSaveScore)); }
    // Frames until `done` holds, the network given real time.
    bool Await(const std::function<bool()>& done) { return StepUntilAnswered(h, done); }
    bool AwaitBoard() { return Await([&] { return client().singleScoreLoaded && !Shows(leaderboard_text::kLoading); }); }

    SceneHarness h;
    GameServices game;
};

}  // namespace sundral::test
