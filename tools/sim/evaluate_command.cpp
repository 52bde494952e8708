// `sundral-sim evaluate`: one board through a fresh machine's evaluation, printed as JSON.
#include <cstdio>
#include <vector>

#include "tools/sim/board_text.h"
#include "tools/sim/commands.h"
#include "tools/sim/prepared_machine.h"

namespace sundral::sim {

// Settles every input before evaluating, so a refused argument leaves stdout empty. The machine,
// line count and bet step helpers print their own message, so a failure there just returns
// kBadInput; ParseBoard hands its reason back in `why`, which BadInput prints. Then one
// EvaluateSpin call yields the spin totals and the per-line results, and both go into a single
// JSON line.
int RunEvaluate(const EvaluateArgs& args) {
    // Any text other than "cascade" selects the main rules; the command line admits just the two
    // words.
    const Rules rules = args.rules == "cascade" ? Rules::Cascade : Rules::Main;
    // the cascade machine has no double-payout boost
    if (rules == Rules::Cascade && args.doublePayout) return BadInput("--double has no meaning with --rules cascade");
    auto machine = LoadPreparedMachine(args.machine, rules);
    if (!machine) return kBadInput;
    const auto lineCount = ResolveLineCount(*machine, args.lines);
    if (!lineCount) return kBadInput;
    const auto bet = ResolveBetPerLine(*machine, args.betStep);
    if (!bet) return kBadInput;
    std::string why;
    const auto board = ParseBoard(args.board, machine->pays.SymbolCount(), why);
    if (!board) return BadInput(why);

    const EvaluationOptions options{
        .rules = rules,
        .payoutOrder = machine->config.payoutOrder,
        .betPerLine = *bet,
        .doublePayout = args.doublePayout,
    };
    // One entry per active line, which keeps lines[j] in range in the loop below.
    std::vector<LineResult> lines(static_cast<size_t>(*lineCount));
    const SpinResult spin =
        EvaluateSpin(machine->pays, *board, machine->lines, *lineCount, options, lines);

    std::string out = "{\"lines\":[";
    for (int j = 0; j < *lineCount; ++j) {
        const LineResult& r = lines[j];
        if (j) out += ',';
        // Doubled braces are fmt's escape for literal ones. The rows array stays open here and is
        // closed after the inner loop.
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
