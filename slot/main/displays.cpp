// OlvarSlots' number displays and the info line. Each display is refreshed by the operation
// named "Update" followed by its function type's name, looked up here by that name.
#include "slot/main/olvar_slots.h"

#include <map>
#include <string>

#include "core/log.h"
#include "core/number_text.h"
#include "core/text_mesh.h"

namespace sundral {

namespace {

using DisplayUpdate = void (OlvarSlots::*)(TextMesh&);

// The display operations by name; the names come from the display enumeration's names.
const std::map<std::string, DisplayUpdate, std::less<>>& DisplayUpdates() {
    static const std::map<std::string, DisplayUpdate, std::less<>> table{
        {DisplayUpdateOperationName(DisplayFunction::LineCount), &OlvarSlots::UpdateLineCount},
        {DisplayUpdateOperationName(DisplayFunction::BetAmount), &OlvarSlots::UpdateBetAmount},
        {DisplayUpdateOperationName(DisplayFunction::TotalBet), &OlvarSlots::UpdateTotalBet},
        {DisplayUpdateOperationName(DisplayFunction::TotalWin), &OlvarSlots::UpdateTotalWin},
    };
    return table;
}

}  // namespace

void OlvarSlots::UpdateText() {
    for (const DisplayInfo& display : displayInfo) {
        if (!display.textObject) continue;
        const auto& updates = DisplayUpdates();
        auto it = updates.find(DisplayUpdateOperationName(display.functionType));
        if (it == updates.end()) {
            log().ErrorOnce("OlvarSlots.display", "SLOT: no display operation for a display of the table");
            continue;
        }
        (this->*(it->second))(*display.textObject);
    }
}

void OlvarSlots::UpdateLineCount(TextMesh& text) { text.text = std::to_string(lineCount); }

void OlvarSlots::UpdateBetAmount(TextMesh& text) { text.text = FloatText(BetPerLine()); }

void OlvarSlots::UpdateTotalBet(TextMesh& text) { text.text = FloatText(float(lineCount) * BetPerLine()); }

void OlvarSlots::UpdateTotalWin(TextMesh& text) {
    TextMesh* info = infoWord ? infoWord->GetComponent<TextMesh>() : nullptr;
    if (totalPayout == 0) {
        text.text.clear();
        if (info) info->text = infoWordDefault;
    } else {
        text.text = FloatText(totalPayout);
        if (info) info->text = infoWordWin + " " + FloatText(totalPayout);
    }
}

}  // namespace sundral
