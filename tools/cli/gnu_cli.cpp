// GNU-style command lines (see gnu_cli.h).
#include "tools/cli/gnu_cli.h"

#include <cstdio>
#include <vector>

namespace sundral::cli {

// Puts GNU wording around a CLI11 parser. Parse runs it and turns each outcome into text and an
// exit status: help and version requests arrive as exceptions and end with 0, refused lines end
// with 2, and an empty result tells the caller to go on. The help text is built from the options
// and commands registered on the app, so it follows what the program has added.
std::string ErrorText(const Program& program, std::string_view message);

namespace {

constexpr size_t kDescriptionColumn = 30;

// "--scene=NAME" (or "--validate-data[=DIR]") from the option's names and its argument's name (the part before any ':' the
// validators add).
std::string OptionColumn(const CLI::Option& option) {
    std::string text = "  ";
    const auto& shorts = option.get_snames();
    // Without a short name four spaces stand in for "-h, ", so the long names line up.
    text += shorts.empty() ? "    " : "-" + shorts.front() + ", ";
    const auto& longs = option.get_lnames();
    if (!longs.empty()) text += "--" + longs.front();
    if (option.get_items_expected_max() > 0) {
        std::string type = option.get_type_name();
        // Without a colon find gives npos and substr keeps the whole name; "TEXT:FILE" becomes
        // "TEXT".
        type = type.substr(0, type.find(':'));
        if (type.empty()) type = "VALUE";
        // an argument the option may go without is written as GNU programs write it
        text += option.get_items_expected_min() == 0 ? "[=" + type + "]" : "=" + type;
    }
    return text;
}

void OptionLines(const CLI::App& app, std::string& out) {
    std::vector<const CLI::Option*> last;
    for (const CLI::Option* option : app.get_options()) {
        // Positional arguments have no dashed name and are left out of the list.
        if (!option->nonpositional()) continue;
        // help and version close the list, as GNU programs print them
        const auto& longs = option->get_lnames();
        if (!longs.empty() && (longs.front() == "help" || longs.front() == "version")) {
            last.push_back(option);
            continue;
        }
        std::string line = OptionColumn(*option);
        // At least two spaces must part the columns: 28 characters still fit, while 29 push the
        // description onto a line of its own, indented by 30.
        line += line.size() + 2 > kDescriptionColumn ? "\n" + std::string(kDescriptionColumn, ' ')
                                                     : std::string(kDescriptionColumn - line.size(), ' ');
        line += option->get_description();
        if (!option->get_default_str().empty()) line += " (default: " + option->get_default_str() + ")";
        out += line + "\n";
    }
    for (const CLI::Option* option : last) {
        std::string line = OptionColumn(*option);
        // The min keeps the unsigned subtraction from wrapping: a 35-character entry still gets 30
        // - 28 = 2 spaces, and its description starts further right.
        line += std::string(kDescriptionColumn - std::min(kDescriptionColumn - 2, line.size()), ' ');
        out += line + option->get_description() + "\n";
    }
}

// What the parser left over: an unknown option (or, unless `optionsOnly`, an operand) is refused.
std::optional<int> RefuseExtras(const CLI::App& app, const Program& program, bool optionsOnly) {
    // The recursive form also gathers what the commands left over. Only the first refused argument
    // is reported.
    for (const std::string& extra : app.remaining(true)) {
        // A lone "-" counts as an operand, not an option.
        const bool option = extra.size() > 1 && extra.front() == '-';
        if (optionsOnly && !option) continue;
        std::fputs(ErrorText(program, (option ? "unrecognized option '" : "extra operand '") + extra + "'").c_str(),
                   stderr);
        return 2;
    }
    return std::nullopt;
}

}  // namespace

void Prepare(CLI::App& app) {
    // CLI11 copies the help flag into a command when the command is created, so this has to run
    // before commands are added.
    app.set_help_flag("-h,--help", "display this help and exit");
    app.set_version_flag("--version", std::string(), "output version information and exit");
}

std::string HelpText(const CLI::App& app, const Program& program) {
    std::string out = "Usage: " + std::string(program.name) + " " + std::string(program.usage) + "\n";
    out += std::string(program.summary) + "\n";
    // With a filter CLI11 goes through all registered commands; without one it would return just
    // those found on the parsed line.
    const std::vector<const CLI::App*> commands = app.get_subcommands([](const CLI::App*) { return true; });
    if (!commands.empty()) {
        out += "\nCommands:\n";
        for (const CLI::App* command : commands) {
            std::string line = "  " + command->get_name();
            line += std::string(kDescriptionColumn - std::min(kDescriptionColumn - 2, line.size()), ' ');
            out += line + command->get_description() + "\n";
        }
    }
    out += "\nOptions:\n";
    OptionLines(app, out);
    for (const CLI::App* command : commands) {
        out += "\nOptions of " + command->get_name() + ":\n";
        OptionLines(*command, out);
    }
    if (!program.epilog.empty()) out += "\n" + std::string(program.epilog) + "\n";
    out += "\nReport bugs to: " + std::string(kBugAddress) + "\n";
    out += std::string(kPackage) + " home page: <" + std::string(kHomePage) + ">\n";
    return out;
}

std::string VersionText(const Program& program) {
    return std::string(program.name) + " (" + std::string(kPackage) + ") " + SUNDRAL_VERSION +
           "\n"
           "Copyright (C) 2026 the Sundral Slots developers.\n"
           "License: all rights reserved; no licence to copy or change it is granted.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string ErrorText(const Program& program, std::string_view message) {
    return std::string(program.name) + ": " + std::string(message) + "\nTry '" + std::string(program.name) +
           " --help' for more information.\n";
}

std::optional<int> Parse(CLI::App& app, const Program& program, int argc, char** argv) {
    // extras are caught here, to be named as GNU programs name them
    app.allow_extras(true);
    // A command copies this setting from its parent only at creation, so those already registered
    // are set one by one. Otherwise the parser would throw its own error for their extras.
    for (CLI::App* command : app.get_subcommands([](CLI::App*) { return true; })) command->allow_extras(true);
    try {
        // The help and version exceptions derive from ParseError, so their handlers must stay
        // ahead of the general one.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // `app` is the top-level parser, so help asked for after a command prints the full text
        // too.
        std::fputs(HelpText(app, program).c_str(), stdout);
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::fputs(HelpText(app, program).c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion&) {
        std::fputs(VersionText(program).c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        // an unknown option is named first, whatever else the line lacks
        if (auto rc = RefuseExtras(app, program, true)) return rc;
        // Reached when no unknown option was left over; stray operands are passed over here in
        // favour of the parser's message.
        std::fputs(ErrorText(program, e.what()).c_str(), stderr);
        return 2;
    }
    // The line parsed, so now leftover operands are refused as well as options.
    return RefuseExtras(app, program, false);
}

}  // namespace sundral::cli
