// The three programs' command lines in the GNU style, run as processes: --help and --version on
// standard output with exit status 0, an unknown option as two lines on standard error with exit
// status 2; and the man page lists every option the help does.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "tests/app/program_run.h"

namespace sundral {
namespace {

// Each test starts built binaries through RunProgram and compares the captured exit status,
// standard output and standard error with fixed text. The first two loop over this table, where
// the name serves both as the failure trace and as part of the expected text. The last takes the
// main program alone and holds its help against the man page's source.
struct Tool {
    const char* name;
    const char* path;
};
const Tool kTools[] = {{"sundral", SUNDRAL_PROGRAM_PATH},
                       {"sundral-sim", SUNDRAL_SIM_PATH},
                       {"sundral-services", SUNDRAL_SERVICES_PATH}};

TEST(CommandLine, HelpAndVersionGoToStandardOutputAndEndTheProgramWell) {
    for (const Tool& tool : kTools) {
        SCOPED_TRACE(tool.name);
        const ProgramRun help = RunProgram(tool.path, "--help");
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.err, "");
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // a prefix. The space after the name keeps "sundral" from accepting "Usage: sundral-sim".
        EXPECT_EQ(help.out.rfind("Usage: " + std::string(tool.name) + " ", 0), 0u) << help.out;
        EXPECT_NE(help.out.find("\n  -h, --help "), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("\n      --version "), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("\nReport bugs to: "), std::string::npos) << help.out;

        const ProgramRun version = RunProgram(tool.path, "--version");
        EXPECT_EQ(version.status, 0);
        EXPECT_EQ(version.err, "");
        EXPECT_EQ(version.out.substr(0, version.out.find('\n')),
                  std::string(tool.name) + " (Sundral Slots) " + SUNDRAL_VERSION);
        EXPECT_NE(version.out.find("\nCopyright (C) "), std::string::npos) << version.out;
        EXPECT_NE(version.out.find("\nLicense: "), std::string::npos) << version.out;
    }
}

TEST(CommandLine, AnUnknownOptionIsTwoLinesOnStandardErrorAndExitStatusTwo) {
    for (const Tool& tool : kTools) {
        SCOPED_TRACE(tool.name);
        const ProgramRun r = RunProgram(tool.path, "--foo");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, std::string(tool.name) + ": unrecognized option '--foo'\nTry '" + tool.name +
                             " --help' for more information.\n");
    }
    // --headless is a known option, so the complaint must be about the stray word after it.
    const ProgramRun operand = RunProgram(SUNDRAL_PROGRAM_PATH, "--headless stray");
    EXPECT_EQ(operand.status, 2);
    EXPECT_EQ(operand.err, "sundral: extra operand 'stray'\nTry 'sundral --help' for more information.\n");
}

TEST(CommandLine, TheManPageListsEveryOptionOfTheHelp) {
    const std::string help = RunProgram(SUNDRAL_PROGRAM_PATH, "--help").out;
    std::string page = ReadWholeFile(std::filesystem::path(SUNDRAL_SOURCE_DIR) / "app/sundral.6");
    // roff writes a minus as "\-"
    page = std::regex_replace(page, std::regex(R"(\\-)"), "-");
    // The group captures the name without its dashes, so "--data-dir" gives "data-dir"; the set
    // drops repeats.
    const std::regex option(R"(--([a-z][a-z-]*))");
    std::set<std::string> listed;
    for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
        listed.insert((*it)[1]);
    // Without this floor, an empty help text would leave the loop below nothing to check and the
    // test would pass.
    EXPECT_GT(listed.size(), 15u);
    for (const std::string& name : listed) EXPECT_NE(page.find("--" + name), std::string::npos) << "--" << name;
}

}  // namespace
}  // namespace sundral
