#include "tools/sim/board_text.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include <fmt/format.h>

namespace sundral::sim {

std::optional<Board> ParseBoard(std::string_view text, int symbolCount, std::string& why) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        cells.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
        // a text of commas alone must not grow the list past what the message needs
        if (cells.size() > size_t(kFaceCount)) break;
    }
    if (cells.size() != size_t(kFaceCount)) {
        const size_t found = cells.size() > size_t(kFaceCount)
                                 ? size_t(std::count(text.begin(), text.end(), ',')) + 1
                                 : cells.size();
        why = fmt::format("--board needs {} symbol indices, found {}", kFaceCount, found);
        return std::nullopt;
    }
    Board board{};
    for (int i = 0; i < kFaceCount; ++i) {
        // digits only, no blanks, no sign, no leading zero: " 1", "+1", "-0" and "01" are refused
        // as "x" is, so a board reads one way only
        const std::string_view cell = cells[i];
        int value = -1;
        const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
        const bool plain = !cell.empty() && cell[0] >= '0' && cell[0] <= '9' && (cell[0] != '0' || cell.size() == 1);
        if (!plain || ec != std::errc() || end != cell.data() + cell.size()) {
            why = fmt::format("--board cell {} (\"{}\") is not a symbol index", i, cell);
            return std::nullopt;
        }
        if (value < 0 || value >= symbolCount) {
            why = fmt::format("--board cell {} is symbol {}, outside the table (0 to {})", i, value,
                              symbolCount - 1);
            return std::nullopt;
        }
        board[i] = value;
    }
    return board;
}

}  // namespace sundral::sim
