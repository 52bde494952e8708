// Renders the boosts' looks of the scene "Plumtide" headless with the software renderer:
// boosts_screenshots OUT_DIR → plumtide-boosts.png (the boost panel), plumtide-boost-running.png
// (three boosts running with their countdowns), plumtide-levelup.png (the level-up banner),
// plumtide-bigwin.png (the big-win banner with the coin shower), and the three offers the spin
// cycle opens: plumtide-offer.png (double payouts), plumtide-outofcoins.png and
// plumtide-bonusspin.png.
#include <functional>

#include "profile/user_data.h"
#include "slot/main/olvar_slots.h"
#include "tools/screenshots/screenshot_world.h"

namespace {

using namespace sundral;
using namespace sundral::shots;

// A fresh scene in a fresh data folder; `act` sets the moment up, then `seconds` run before the shot.
bool Shoot(const std::filesystem::path& file, const std::function<void(Engine&, OlvarSlots&)>& act, float seconds) {
    ScreenshotWorld world("sundral-boosts-screenshot", 11);
    if (!world.ok()) return false;
    Engine& engine = world.engine();
    for (int i = 0; i < 10; ++i) engine.Step(kStep, false);
    auto* slots = engine.FindObjectOfType<OlvarSlots>();
    if (!slots) return false;
    act(engine, *slots);
    Frames(engine, int(seconds / kStep) + 1);
    return world.Save(file);
}

}  // namespace

int main(int argc, char** argv) {
    const auto found = OutDir(argc, argv, "boosts_screenshots OUT_DIR");
    if (!found) return 2;
    const std::filesystem::path& out = *found;

    bool ok = Shoot(out / "plumtide-boosts.png", [](Engine&, OlvarSlots& m) { m.boostPanel->SetActive(true); }, 0.2f);
    ok = Shoot(out / "plumtide-boost-running.png",
               [](Engine&, OlvarSlots& m) {
                   m.SetMoreBonus();
                   m.SetMoreScatter();
                   if (m.userData) m.userData->SetDoubleWinPayout();
                   m.userData->moreScatterTimer = 75;
               },
               10) && ok;
    ok = Shoot(out / "plumtide-levelup.png",
               [](Engine&, OlvarSlots& m) {
                   UserData& p = *m.userData;
                   p.level = 6;
                   p.experienceToLevel = p.experience + 1;
                   m.Spin(float(m.lineCount) * m.BetPerLine());
               },
               6.5f) && ok;
    ok = Shoot(out / "plumtide-bigwin.png",
               [](Engine&, OlvarSlots& m) {
                   m.displayWinningEffects = true;
                   m.AddCoins(4800, true);
                   m.UpdateText();
                   m.StartSequence(m.ShowBigWin(4800));
               },
               1.2f) && ok;
    ok = Shoot(out / "plumtide-offer.png", [](Engine&, OlvarSlots& m) { m.DoubleWinPanel->SetActive(true); }, 0.2f) && ok;
    ok = Shoot(out / "plumtide-outofcoins.png", [](Engine&, OlvarSlots& m) { m.isOutofMoney->SetActive(true); }, 0.2f) &&
         ok;
    ok = Shoot(out / "plumtide-bonusspin.png", [](Engine&, OlvarSlots& m) { m.BonusSpinPanel->SetActive(true); }, 0.2f) &&
         ok;
    return ok ? 0 : 1;
}
