// `sundral-sim evaluate`: one board through a fresh machine's evaluation, printed as JSON.
#include <charconv>
#include <cstdio>
#include <vector>

#include "tools/sim/commands.h"
#include "tools/sim/prepared_machine.h"

namespace sundral::sim {
namespace {

// Parses "i0,...,i14"; every entry must be a whole symbol index of the table.
std::optional<Board> ParseBoard(const std::string& text, int symbolCount) {
    std::vector<std::string> cells;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        cells.push_back(text.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (cells.size() != size_t(kFaceCount)) {
        BadInput(fmt::format("--board needs {} symbol indices, found {}", kFaceCount, cells.size()));
        return std::nullopt;
    }
    Board board{};
    for (int i = 0; i < kFaceCount; ++i) {
        // no blanks: " 1" is refused as "x" is, so a board reads one way only
        const std::string& cell = cells[i];
        int value = -1;
        const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
        if (ec != std::errc() || end != cell.data() + cell.size()) {
            BadInput(fmt::format("--board cell {} (\"{}\") is not a symbol index", i, cell));
            return std::nullopt;
        }
        if (value < 0 || value >= symbolCount) {
            BadInput(fmt::format("--board cell {} is symbol {}, outside the table (0 to {})", i,
                                 value, symbolCount - 1));
            return std::nullopt;
        }
        board[i] = value;
    }
    return board;
}

}  // namespace

int RunEvaluate(const EvaluateArgs& args) {
    const Rules rules = args.rules == "cascade" ? Rules::Cascade : Rules::Main;
    // the cascade machine has no double-payout boost
    if (rules == Rules::Cascade && args.doublePayout) return BadInput("--double has no meaning with --rules cascade");
    auto machine = LoadPreparedMachine(args.machine, rules);
    if (!machine) return kBadInput;
    const auto lineCount = ResolveLineCount(*machine, args.lines);
    if (!lineCount) return kBadInput;
    const auto bet = ResolveBetPerLine(*machine, args.betStep);
    if (!bet) return kBadInput;
    const auto board = ParseBoard(args.board, machine->pays.SymbolCount());
    if (!board) return kBadInput;

    const EvaluationOptions options{
        .rules = rules,
        .payoutOrder = machine->config.payoutOrder,
        .betPerLine = *bet,
        .doublePayout = args.doublePayout,
    };
    std::vector<LineResult> lines(static_cast<size_t>(*lineCount));
    const SpinResult spin =
        EvaluateSpin(machine->pays, *board, machine->lines, *lineCount, options, lines);

    std::string out = "{\"lines\":[";
    for (int j = 0; j < *lineCount; ++j) {
        const LineResult& r = lines[j];
        if (j) out += ',';
        out += fmt::format("{{\"index\":{},\"winner\":{},\"value\":{},\"rows\":[", j,
                           r.winner ? "true" : "false", Number(r.winningValue));
        for (int k = 0; k < r.rowCount; ++k) out += fmt::format("{}{}", k ? "," : "", r.rows[k]);
        out += "]}";
    }
    out += fmt::format("],\"total\":{},\"scatters\":{},\"freeSpins\":{},\"bonusSymbols\":{},"
                       "\"fiveOfKind\":{},\"bigWin\":{}}}\n",
                       Number(spin.total), spin.scatters, spin.freeSpins, spin.bonusSymbols,
                       spin.fiveOfKind ? "true" : "false", spin.bigWin ? "true" : "false");
    std::fputs(out.c_str(), stdout);
    return 0;
}

}  // namespace sundral::sim
