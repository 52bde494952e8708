// The lobby (scene "Lobby"): a strip of slot-machine entries, five to a page, drawn by the
// immediate-mode GUI in screen pixels, with a lock over the machines the player's level does not
// open yet, and "<" / ">" buttons that turn the five pages.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/behaviour.h"
#include "core/gui_style.h"
#include "core/math.h"

namespace sundral {

struct Texture;

// One lobby entry.
struct LevelInfo {
    // the button picture; one named "ComingSoon Logo" is shown but never opens and never shows a lock
    std::shared_ptr<Texture> Icon;
    // the scene loaded when the entry is chosen
    std::string sceneName;
    // the lowest player level that may open the entry
    int levelToUnlock = 0;
};

class Lobby : public Behaviour {
public:
    // entries on one page, and the last page ("<" and ">" turn pages 0 … 4 whatever the entries)
    static constexpr int kEntriesPerPage = 5;
    static constexpr float kLastPage = 4;

    // applied on every GUI pass; its "Box" style backs the entry strip, its button style the
    // entries and the page buttons, its label style the "Level N" hint
    GUISkin menuSkin = GUISkin::Default();
    // the entries in display order
    std::vector<LevelInfo> slotData;
    // an entry button's width and height, screen pixels
    Vec2 buttonSize{44, 64};
    // drawn over a locked entry, `lockSize` large, `lockOffset` from the entry's top-left corner
    std::shared_ptr<Texture> lockTexture;
    Vec2 lockSize{24, 24};
    Vec2 lockOffset{10, 22};
    // the page shown, 0 to 4; 0 on every load of the scene
    float pageNumber = 0;

    // Logs "awake"; makes the player profile (from its template, at the lobby's position and
    // rotation) when no scene has made it.
    void Awake() override;
    // The strip and the page buttons (see the .cpp for its six steps).
    void OnGUI() override;

    std::string_view ClassName() const override { return "Lobby"; }

protected:
    // The player's level as the preference store holds it ("Level", 0 when missing).
    int StoredLevel() const;
};

}  // namespace sundral
