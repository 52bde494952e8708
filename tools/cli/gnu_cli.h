// The command lines of the three programs (sundral, sundral-sim, sundral-services) in the GNU
// style: --help and --version on standard output with exit status 0; the help a usage line, a
// summary, one line per option (and per command), and where to report; the version the
// program's name with the package's and its number, then the copyright and licence lines; a
// refused command line two lines on standard error — "NAME: unrecognized option '--foo'" (or the
// parser's message) and "Try 'NAME --help' for more information." — and exit status 2.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <CLI/CLI.hpp>

namespace sundral::cli {

struct Program {
    // "sundral"
    std::string_view name;
    // after the name on the usage line: "[OPTION]...", "COMMAND [OPTION]..."
    std::string_view usage = "[OPTION]...";
    // the lines under the usage line
    std::string_view summary;
    // lines after the options (examples, files), may be empty
    std::string_view epilog;
};

// The package's name and version, the bug address and the copyright and licence lines.
inline constexpr std::string_view kPackage = "Sundral Slots";
inline constexpr std::string_view kBugAddress = "bugs@sundral.example";
inline constexpr std::string_view kHomePage = "https://sundral.example/";

// Adds -h/--help and --version to `app` (and --help to its commands) in the GNU wording; call
// before adding the program's own options.
void Prepare(CLI::App& app);

// Parses the command line. nullopt: go on; otherwise the exit status after help, version or a
// refused line has been written.
std::optional<int> Parse(CLI::App& app, const Program& program, int argc, char** argv);

// The texts Parse writes.
std::string HelpText(const CLI::App& app, const Program& program);
std::string VersionText(const Program& program);
std::string ErrorText(const Program& program, std::string_view message);

}  // namespace sundral::cli
