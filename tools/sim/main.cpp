// sundral-sim: the slot machine's math off-screen — evaluate one board, simulate spins with
// the game's own rules, and compute exact return figures from the draw weights.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include "tools/cli/gnu_cli.h"
#include "tools/sim/commands.h"
#include "tools/sim/prepared_machine.h"

using namespace sundral::sim;

namespace {

// A count read as text first: CLI11 would wrap "-1" into 2^64 - 1 and play until killed.
CLI::Validator WholeNumberUpTo(uint64_t low, uint64_t high) {
    // CLI11 takes an empty string from a validator as acceptance and any other text as the error
    // to show. The bounds are captured by value because the lambda outlives this call.
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            uint64_t value = 0;
            // For an unsigned type from_chars accepts neither a sign nor leading spaces, so "-1"
            // fails here instead of wrapping. A number beyond 64 bits comes back as an error in
            // `ec`. "10k" parses as 10 but leaves `end` on the k, which the comparison with the
            // end of the text refuses.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
                return "Value " + text + " is not a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high);
            return {};
        },
        "UINT");
}

constexpr sundral::cli::Program kProgram{
    .name = "sundral-sim",
    .usage = "COMMAND [OPTION]...",
    .summary = "The slot machines' math of Sundral Slots off-screen, on the game's own rules: evaluate one\n"
               "board, simulate spins, or enumerate the exact figures from the draw weights.",
    .epilog = "Example: sundral-sim exact --machine assets/config/plumtide.json --json",
};

}  // namespace

// Declares the three subcommands, parses once, then runs the one that was chosen. Options are
// bound to the args structs by reference, so the structs must stay alive until the parse has
// filled them.
int main(int argc, char** argv) {
    CLI::App app;
    sundral::cli::Prepare(app);
    // Exactly one subcommand must be given; the dispatch at the end of main relies on this.
    app.require_subcommand(1);

    EvaluateArgs evaluate;
    auto* eval = app.add_subcommand("evaluate", "Evaluate one board and print the result as JSON");
    eval->add_option("--machine", evaluate.machine, "Machine file (JSON)")->required();
    eval->add_option("--board", evaluate.board, "15 symbol indices i0,...,i14 by face position 3r+k")
        ->required();
    // Stays unset when the option is absent, which ResolveLineCount turns into all paylines of the
    // loaded machine. The upper limit depends on that file, so it can't be checked during the
    // parse.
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
    // The range applies to typed values only: 0 can't be asked for, but it remains the default in
    // SimulateArgs and makes RunSimulate use every core.
    sim->add_option("--threads", simulate.threads, "Threads (default: every core)")->check(CLI::Range(1, 1024));
    sim->add_option("--lines", simulate.lines, "Active paylines (default: all)");
    sim->add_option("--bet-step", simulate.betStep, "Bet step (default 0)");
    sim->add_flag("--json", simulate.json, "Print one JSON object");
    sim->add_flag("--no-vector", simulate.noVector,
                  "Play on the scalar path (the AVX2 path is taken where the processor has it)");
    sim->add_option("--rules", simulate.rules, "main or cascade (whole cascades and their free spins)")
        ->check(CLI::IsMember({"main", "cascade"}));

    ExactArgs exact;
    auto* ex = app.add_subcommand("exact", "Exact figures enumerated from the draw weights");
    ex->add_option("--machine", exact.machine, "Machine file (JSON)")->required();
    ex->add_option("--lines", exact.lines, "Active paylines (default: all)");
    ex->add_flag("--json", exact.json, "Print one JSON object");

    // Runs after all options are declared, since it walks each command's finished list to replace
    // CLI11's type names with the placeholders shown in the help.
    for (CLI::App* command : {eval, sim, ex}) {
        command->set_help_flag("-h,--help", "display this help and exit");
        // Flags take no value, so their expected maximum is 0 and they get no placeholder. Long
        // names are stored without dashes, hence the comparison with "machine" rather than
        // "--machine".
        for (CLI::Option* option : command->get_options())
            if (option->get_items_expected_max() > 0 && !option->get_lnames().empty()) {
                const std::string& name = option->get_lnames().front();
                option->type_name(name == "machine" ? "FILE" : name == "board" ? "I0,...,I14" : name == "rules" ? "RULES" : "N");
            }
    }
    // A returned value is the exit status to end with now; without one, the chosen command's
    // struct is filled and ready.
    if (auto rc = sundral::cli::Parse(app, kProgram, argc, argv)) return *rc;

    // An App converts to true when its subcommand was parsed. With one subcommand required,
    // neither of these two leaves only `exact`.
    if (*eval) return RunEvaluate(evaluate);
    if (*sim) return RunSimulate(simulate);
    return RunExact(exact);
}
