// The lobby's creation and its GUI pass.
#include "flow/lobby.h"

#include <cmath>
#include <string>

#include "core/engine.h"
#include "core/gui.h"
#include "core/material.h"
#include "core/prefs.h"
#include "flow/lobby_config.h"
#include "profile/pref_keys.h"
#include "profile/user_data_template.h"

namespace sundral {

namespace {

// The strip's top and the page buttons' place, screen pixels.
constexpr float kStripTop = 90;
constexpr float kPageButtonWidth = 40;
constexpr float kPreviousPageX = 75;
// from the right edge of the screen
constexpr float kNextPageInset = 115;
// the strip's inner margin and the gap between entries
constexpr float kGap = 5;

bool ComingSoon(const LevelInfo& entry) { return entry.Icon && entry.Icon->name == kComingSoonIcon; }

}  // namespace

void Lobby::Awake() {
    pageNumber = 0;
    log().Info("awake");
    // the profile of the run, made here when the lobby is the first scene that needs it
    EnsureUserData(engine(), transform().position(), transform().rotation());
}

int Lobby::StoredLevel() const {
    return engine().services.prefs->GetInt(prefkeys::kLevel);
}

void Lobby::OnGUI() {
    Gui& gui = engine().Module<Gui>();
    // 1. The skin; everything below is in screen pixels, origin top-left. The skin in force
    //    before is put back at the end: the GUI would otherwise keep a pointer to this lobby's
    //    skin into the next frame, when the lobby may be gone.
    const GUISkin* previous = gui.skin();
    gui.SetSkin(&menuSkin);
    const float screenWidth = float(engine().screen.width);
    const float stripHeight = buttonSize.y + 2 * kGap;

    // 2. The strip: a clipping group as wide as one page of five entries.
    if (!slotData.empty()) {
        const float width = buttonSize.x * kEntriesPerPage + 6 * kGap;
        const float left = std::floor(screenWidth / 2) - width / 2;
        gui.BeginGroup({left, kStripTop, width, stripHeight}, "", menuSkin.box);

        // 3. The shift of the page shown.
        const float shift = width * pageNumber - pageNumber * kGap;

        // 4. The entries, relative to the group.
        for (size_t i = 0; i < slotData.size(); ++i) {
            const LevelInfo& entry = slotData[i];
            if (!entry.Icon) continue;
            const float x = kGap * float(i) + float(i) * buttonSize.x + kGap - shift;
            const Rect button{x, kGap, buttonSize.x, buttonSize.y};
            const bool comingSoon = ComingSoon(entry);
            if (gui.Button(button, entry.Icon) && !comingSoon && StoredLevel() >= entry.levelToUnlock)
                engine().LoadScene(entry.sceneName);
            if (!comingSoon && StoredLevel() < entry.levelToUnlock) {
                gui.DrawTexture({x + lockOffset.x, kGap + lockOffset.y, lockSize.x, lockSize.y}, lockTexture);
                if (button.Contains(gui.PointerPosition()))
                    gui.Label({x, kGap, buttonSize.x, buttonSize.y * 0.5f}, "Level " + std::to_string(entry.levelToUnlock));
            }
        }
        // 5.
        gui.EndGroup();
    }

    // 6. The page buttons, always.
    if (gui.Button({kPreviousPageX, kStripTop, kPageButtonWidth, stripHeight}, "<") && pageNumber > 0) pageNumber -= 1;
    if (gui.Button({screenWidth - kNextPageInset, kStripTop, kPageButtonWidth, stripHeight}, ">") &&
        pageNumber < kLastPage)
        pageNumber += 1;
    gui.SetSkin(previous);
}

}  // namespace sundral
