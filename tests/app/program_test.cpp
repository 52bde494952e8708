// The sundral program run as a process: a refused --set is one error line and exit status 2
// before anything is opened; a headless run with an ad up writes its store, log and screenshot
// in the data folder and never writes the leaderboard's private code to its log.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/platform/temp_folder.h"

namespace sundral {
namespace {

struct ProgramRun {
    int status = -1;
    std::string err;
};

// Runs the program with `args` (paths here never hold quotes); stdout is dropped.
ProgramRun Program(const std::string& args, const std::filesystem::path& errFile) {
    const std::string cmd = std::string("'") + SUNDRAL_PROGRAM_PATH + "' " + args + " >/dev/null 2>'" +
                            errFile.string() + "'";
    ProgramRun r;
    const int status = std::system(cmd.c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    r.err = text.str();
    return r;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Program, ARefusedSettingOverrideIsOneErrorLineAndExitStatusTwo) {
    TempFolder folder;
    const ProgramRun r = Program("--headless --data-dir '" + folder.Path().string() + "' --set bundle=ok.example " +
                              "--set noSuchSetting=1",
                          folder / "stderr.txt");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("error: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("noSuchSetting"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.sqlite"));
}

TEST(Program, AHeadlessRunWithAnAdUpKeepsItsFilesInTheDataFolderAndItsSecretsOutOfTheLog) {
    TempFolder folder;
    const std::string secret = "private-code-that-must-stay-out-of-logs";
    const ProgramRun r = Program("--headless --frames 60 --data-dir '" + folder.Path().string() + "' --screenshot '" +
                              (folder / "shot.png").string() + "' --show-ad interstitial --set leaderboardPrivateCode=" +
                              secret,
                          folder / "stderr.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "prefs.sqlite"));
    EXPECT_GT(std::filesystem::file_size(folder / "shot.png"), 0u);
    const std::string log = ReadFile(folder / "sundral.log");
    EXPECT_NE(log.find("HOUSE ADS: interstitial shown"), std::string::npos) << log;
    EXPECT_EQ(log.find(secret), std::string::npos);
    EXPECT_EQ(r.err.find(secret), std::string::npos);
}

}  // namespace
}  // namespace sundral
