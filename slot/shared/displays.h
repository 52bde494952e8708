// Number displays shared by both slot machines: the display table taken from the machine's
// file, the refresh that calls, for each display, the machine's operation named "Update"
// followed by the display's function type name, the number texts the four displays show, and
// the coin shower that follows the profile's count-up of the shown balance.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "core/log.h"
#include "slot/shared/scene_records.h"

namespace sundral {

class Engine;
class ParticleSystem;
class Scene;
class UserData;

namespace machine {

// The display table of a machine's file, its text labels looked up by object name in `scene`.
std::vector<DisplayInfo> FindDisplays(Scene& scene, std::span<const sundral::DisplayInfo> table);

// The texts of the four displays: the line count as an integer; B, the total bet and the win in
// the shortest general form of up to 7 significant digits (0.25, 12.5, 1000); the win empty
// when it is 0.
std::string LineCountText(int lineCount);
std::string BetAmountText(float betPerLine);
std::string TotalBetText(int lineCount, float betPerLine);
std::string TotalWinText(float totalPayout);

// Refreshes every display of `displays`, in table order, through the machine's display
// operations, looked up by "Update" + the function type's name. Both machines name the four
// operations alike: UpdateLineCount, UpdateBetAmount, UpdateTotalBet, UpdateTotalWin.
template <class Machine>
void UpdateDisplays(Machine& machine, std::span<const DisplayInfo> displays, Log& log) {
    using Update = void (Machine::*)(TextMesh&);
    static const std::map<std::string, Update, std::less<>> operations{
        {DisplayUpdateOperationName(DisplayFunction::LineCount), &Machine::UpdateLineCount},
        {DisplayUpdateOperationName(DisplayFunction::BetAmount), &Machine::UpdateBetAmount},
        {DisplayUpdateOperationName(DisplayFunction::TotalBet), &Machine::UpdateTotalBet},
        {DisplayUpdateOperationName(DisplayFunction::TotalWin), &Machine::UpdateTotalWin},
    };
    for (const DisplayInfo& display : displays) {
        if (!display.textObject) continue;
        const auto it = operations.find(DisplayUpdateOperationName(display.functionType));
        if (it == operations.end()) {
            log.ErrorOnce("SLOT.display", "SLOT: no display operation for a display of the table");
            continue;
        }
        (machine.*(it->second))(*display.textObject);
    }
}

// While a win is shown the coin shower follows the count-up: coins fall while the profile's
// shown balance is still on its way to the real one, and stop once it has arrived.
void FollowCountUp(ParticleSystem& shower, const UserData& profile);

}  // namespace machine
}  // namespace sundral
