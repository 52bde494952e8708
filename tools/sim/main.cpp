// sundral-sim: the slot machine's math off-screen — evaluate one board, simulate spins with
// the game's own rules, and compute exact return figures from the draw weights.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include <CLI/CLI.hpp>

#include "tools/sim/commands.h"
#include "tools/sim/prepared_machine.h"

using namespace sundral::sim;

namespace {

// A count read as text first: CLI11 would wrap "-1" into 2^64 - 1 and play until killed.
CLI::Validator WholeNumberUpTo(uint64_t low, uint64_t high) {
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            uint64_t value = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
                return "Value " + text + " is not a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high);
            return {};
        },
        "UINT");
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Slot machine math of Sundral Slots: evaluate, simulate, exact"};
    app.require_subcommand(1);

    EvaluateArgs evaluate;
    auto* eval = app.add_subcommand("evaluate", "Evaluate one board and print the result as JSON");
    eval->add_option("--machine", evaluate.machine, "Machine file (JSON)")->required();
    eval->add_option("--board", evaluate.board, "15 symbol indices i0,...,i14 by face position 3r+k")
        ->required();
    eval->add_option("--lines", evaluate.lines, "Active paylines (default: all)");
    eval->add_option("--bet-step", evaluate.betStep, "Bet step (default 0)");
    eval->add_flag("--double", evaluate.doublePayout, "The double-payout boost runs");
    eval->add_option("--rules", evaluate.rules, "main or cascade (a cascade machine's file)")
        ->check(CLI::IsMember({"main", "cascade"}));

    SimulateArgs simulate;
    auto* sim = app.add_subcommand("simulate", "Play spins and report the return and feature rates");
    sim->add_option("--machine", simulate.machine, "Machine file (JSON)")->required();
    sim->add_option("--spins", simulate.spins, "Spins to play")
        ->required()
        ->check(WholeNumberUpTo(1, uint64_t(std::numeric_limits<int64_t>::max())));
    sim->add_option("--seed", simulate.seed, "Seed of the generators (default 1)")
        ->check(WholeNumberUpTo(0, std::numeric_limits<uint64_t>::max()));
    sim->add_option("--threads", simulate.threads, "Threads (default: every core)")->check(CLI::Range(1, 1024));
    sim->add_option("--lines", simulate.lines, "Active paylines (default: all)");
    sim->add_option("--bet-step", simulate.betStep, "Bet step (default 0)");
    sim->add_flag("--json", simulate.json, "Print one JSON object");
    sim->add_option("--rules", simulate.rules, "main or cascade (whole cascades and their free spins)")
        ->check(CLI::IsMember({"main", "cascade"}));

    ExactArgs exact;
    auto* ex = app.add_subcommand("exact", "Exact figures enumerated from the draw weights");
    ex->add_option("--machine", exact.machine, "Machine file (JSON)")->required();
    ex->add_option("--lines", exact.lines, "Active paylines (default: all)");
    ex->add_flag("--json", exact.json, "Print one JSON object");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return BadInput(e.what());
    }

    if (*eval) return RunEvaluate(evaluate);
    if (*sim) return RunSimulate(simulate);
    return RunExact(exact);
}
