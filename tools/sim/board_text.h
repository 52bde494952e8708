// The text of a board on sundral-sim's command line: "i0,...,i14", the 15 symbol indices by
// face position 3r+k.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "slot/rules/evaluation.h"

namespace sundral::sim {

// The board, or nothing with `why` set: a cell count other than 15, a cell that is not a whole
// number written without blanks, or a symbol outside 0 … symbolCount − 1.
std::optional<Board> ParseBoard(std::string_view text, int symbolCount, std::string& why);

}  // namespace sundral::sim
