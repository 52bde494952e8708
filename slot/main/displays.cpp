// OlvarSlots' number displays and the info line. Each display is refreshed by the operation
// named "Update" followed by its function type's name (the shared displays' refresh); the texts
// are the shared number texts.
#include "slot/main/olvar_slots.h"

#include "core/number_text.h"
#include "core/text_mesh.h"
#include "slot/shared/displays.h"

namespace sundral {

void OlvarSlots::UpdateText() { machine::UpdateDisplays(*this, displayInfo, log()); }

void OlvarSlots::UpdateLineCount(TextMesh& text) { text.text = machine::LineCountText(lineCount); }

void OlvarSlots::UpdateBetAmount(TextMesh& text) { text.text = machine::BetAmountText(BetPerLine()); }

void OlvarSlots::UpdateTotalBet(TextMesh& text) { text.text = machine::TotalBetText(lineCount, BetPerLine()); }

void OlvarSlots::UpdateTotalWin(TextMesh& text) {
    text.text = machine::TotalWinText(totalPayout);
    // the info line names the win, or wishes luck while there is none
    if (TextMesh* info = infoWord ? infoWord->GetComponent<TextMesh>() : nullptr)
        info->text = totalPayout == 0 ? infoWordDefault : infoWordWin + " " + FloatText(totalPayout);
}

}  // namespace sundral
