// The sundral program run as a process: option errors are one GNU-style message and exit status
// 2 before anything is opened; a headless run writes its store, log and screenshot in the data
// folder, keeps the console to warnings and errors, and never writes the leaderboard's private
// code to its log; frame stats list every frame by phase; a second game on a folder in use is
// refused; SIGTERM ends a run as a quit does.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/desktop/save_lock.h"
#include "fixtures/temp_folder.h"

namespace sundral {
namespace {

// Most tests here build an argument string, let Program run the binary to its end through the
// shell, and then judge the exit status, the captured standard error and the files left in a
// temporary data folder. That folder is passed with --data-dir, so runs within one test share its
// store and log, while separate tests share nothing. The SIGTERM test spawns the process itself,
// because it has to act while the game is still running.
struct ProgramRun {
    int status = -1;
    std::string err;
};

// Runs the program with `args` (paths here never hold quotes); stdout is dropped.
ProgramRun Program(const std::string& args, const std::filesystem::path& errFile) {
    // The arguments go in unquoted so that the shell splits them into words; callers put single
    // quotes around paths themselves.
    const std::string cmd = std::string("'") + SUNDRAL_PROGRAM_PATH + "' " + args + " >/dev/null 2>'" +
                            errFile.string() + "'";
    ProgramRun r;
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code. Anything but a normal exit becomes -1,
    // which none of the expected statuses equals.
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
    // The first override is well formed and the second is not, so the single error line has to
    // name the second.
    const ProgramRun r = Program("--headless --data-dir '" + folder.Path().string() + "' --set bundle=ok.example " +
                              "--set noSuchSetting=1",
                          folder / "stderr.txt");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("error: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("noSuchSetting"), std::string::npos) << r.err;
    // The refusal must come before the store is created, so a rejected command line leaves no
    // database behind.
    EXPECT_FALSE(std::filesystem::exists(folder / "prefs.sqlite"));
}

TEST(Program, AHeadlessRunWithAnAdUpKeepsItsFilesInTheDataFolderAndItsSecretsOutOfTheLog) {
    TempFolder folder;
    const std::string secret = "private-code-that-must-stay-out-of-logs";
    const ProgramRun r = Program("--headless --frames 60 --data-dir '" + folder.Path().string() + "' --screenshot '" +
                              (folder / "shot.png").string() + "' --show-ad interstitial --set leaderboardPrivateCode=" +
                              secret,
                          folder / "stderr.txt");
    // Everything below reads files the run should have left, so a failed run stops here and shows
    // its own error output.
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "prefs.sqlite"));
    EXPECT_GT(std::filesystem::file_size(folder / "shot.png"), 0u);
    const std::string log = ReadFile(folder / "sundral.log");
    // Finding the advertisement's line first proves that the log was written and read, so the
    // search for the secret below cannot pass on an empty string.
    EXPECT_NE(log.find("HOUSE ADS: interstitial shown"), std::string::npos) << log;
    EXPECT_EQ(log.find(secret), std::string::npos);
    EXPECT_EQ(r.err.find(secret), std::string::npos);
}

TEST(Program, OptionErrorsAreOneMessageAndExitStatusTwo) {
    TempFolder folder;
    struct Case {
        const char* args;
        const char* says;
    };
    // The second field is a part of the message that must appear. Where it is only the option's
    // name, the rest of the wording is left free. 18446744073709551616 is 2 to the power 64, one
    // more than an unsigned 64-bit integer can hold.
    const Case cases[] = {
        {"--frames 0", "--frames: Value 0 not in range 1 to 2147483647"},
        {"--frames -3", "--frames"},
        {"--autoplay -5", "--autoplay"},
        {"--seed -1", "--seed: Value -1 is not a whole number"},
        {"--seed 18446744073709551616", "--seed"},
        {"--no-such-option", "--no-such-option"},
        {"--scene Nowhere", "no scene named 'Nowhere' (scenes: "},
    };
    for (const Case& c : cases) {
        // All the cases share one data folder, and the error file is truncated by each run, so
        // r.err holds only the current case's message.
        const ProgramRun r = Program(std::string(c.args) + " --headless --data-dir '" + folder.Path().string() + "'",
                                     folder / "stderr.txt");
        EXPECT_EQ(r.status, 2) << c.args << ": " << r.err;
        EXPECT_EQ(r.err.rfind("sundral: ", 0), 0u) << c.args << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << ": " << r.err;
        // one line; the unknown scene's lists every scene the program has
        EXPECT_LE(r.err.size(), 400u) << c.args << ": " << r.err;
    }
    const ProgramRun unknown = Program("--scene Nowhere --data-dir '" + folder.Path().string() + "'", folder / "e.txt");
    EXPECT_NE(unknown.err.find("Plumtide"), std::string::npos) << "the known scenes are listed: " << unknown.err;
}

TEST(Program, TheConsoleGetsWarningsAndErrorsAndVerboseAddsTheRest) {
    TempFolder folder;
    const std::string dir = " --headless --frames 30 --data-dir '" + folder.Path().string() + "'";
    // The leading space in dir is harmless to the shell, and it lets the same string be extended
    // with --verbose below.
    const ProgramRun quiet = Program(dir, folder / "quiet.txt");
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    std::istringstream lines(quiet.err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(line.rfind("warning: ", 0) == 0 || line.rfind("error: ", 0) == 0) << "on the console: " << line;
    // Read before the verbose run starts, so the line found here was logged by the run whose
    // console stayed quiet.
    const std::string log = ReadFile(folder / "sundral.log");
    EXPECT_NE(log.find("SCENE: loaded \"Startup\""), std::string::npos) << "the log file keeps every line";

    const ProgramRun verbose = Program(dir + " --verbose", folder / "verbose.txt");
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("SCENE: loaded"), std::string::npos) << verbose.err;
}

// --frame-stats: a line per frame with the scene it began in and phases that do not overlap (their
// sum stays within the frame's total), then the first presented frame and the peak memory.
TEST(Program, FrameStatsHaveEveryFrameByPhaseThenTheFirstFrameAndThePeakMemory) {
    TempFolder folder;
    const auto stats = folder / "frames.csv";
    const ProgramRun r = Program("--headless --frames 5 --data-dir '" + folder.Path().string() + "' --frame-stats '" +
                                     stats.string() + "'",
                                 folder / "stderr.txt");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(ReadFile(stats));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "frame,scene,input,physics,update,sequences,late_update,scene_load,destroy,gui,render,present,total");
    std::vector<std::string> scenes;
    std::vector<std::string> closing;
    while (std::getline(lines, line)) {
        if (line.rfind("# ", 0) == 0) {
            // Takes the key between "# " and the next space. For "# peak_resident_kib 51200" that
            // space is at index 19, so 17 characters are taken from index 2, giving
            // "peak_resident_kib".
            closing.push_back(line.substr(2, line.find(' ', 2) - 2));
            EXPECT_GT(std::stod(line.substr(line.rfind(' '))), 0) << line;
            continue;
        }
        // Once a closing line has been seen, no frame row may follow.
        ASSERT_TRUE(closing.empty()) << "a frame after the closing lines: " << line;
        std::vector<std::string> cells;
        std::istringstream row(line);
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        // Two labels, ten phases and the total make 13 cells. This must stop the test on a short
        // row, since cells[12] is read below.
        ASSERT_EQ(cells.size(), 13u) << line;
        // scenes has not yet received this row, so its size is the expected frame number, counted
        // from 0.
        EXPECT_EQ(cells[0], std::to_string(scenes.size()));
        scenes.push_back(cells[1]);
        double phases = 0;
        // Indices 2 to 11 are the phases from input to present; index 12 is the total.
        for (size_t i = 2; i < 12; ++i) {
            EXPECT_GE(std::stod(cells[i]), 0) << line;
            phases += std::stod(cells[i]);
        }
        // The sum may pass the total by at most 1: with a total of 10, phases adding up to 10.5
        // are accepted and 12 are not.
        EXPECT_LE(phases, std::stod(cells[12]) + 1) << "phases overlap: " << line;
    }
    // the start-up scene's one frame loads the consent screen of a first launch
    EXPECT_EQ(scenes, (std::vector<std::string>{"Startup", "GDPR", "GDPR", "GDPR", "GDPR"}));
    EXPECT_EQ(closing, (std::vector<std::string>{"first_frame_presented_ms", "first_frame_presented_steady_s",
                                                 "peak_resident_kib"}));

    // The parent folders do not exist, so the file cannot be opened. This ends with status 1,
    // unlike the option errors, which end with 2.
    const ProgramRun unwritable = Program("--headless --frames 1 --data-dir '" + folder.Path().string() +
                                              "' --frame-stats '" + (folder / "no" / "such" / "f.csv").string() + "'",
                                          folder / "stderr.txt");
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("STATS: cannot write"), std::string::npos) << unwritable.err;
}

TEST(Program, ASecondGameOnAFolderInUseIsRefusedAndAReleasedLockNeverBlocks) {
    TempFolder folder;
    // Both runs use the same arguments, so the held lock is what separates the refusal from the
    // success.
    const std::string args = "--headless --frames 2 --data-dir '" + folder.Path().string() + "'";
    {
        std::string error;
        // The test process itself plays the first game. The lock lives as long as held does, so
        // the child must run inside this block, and the closing brace releases the lock before the
        // next run.
        auto held = SaveLock::Acquire(folder.Path(), error);
        ASSERT_TRUE(held) << error;
        const ProgramRun second = Program(args, folder / "stderr.txt");
        EXPECT_EQ(second.status, 1) << second.err;
        EXPECT_NE(second.err.find("in use by another running game"), std::string::npos) << second.err;
        EXPECT_EQ(std::count(second.err.begin(), second.err.end(), '\n'), 1) << second.err;
    }
    const ProgramRun after = Program(args, folder / "stderr.txt");
    EXPECT_EQ(after.status, 0) << "the lock file is left behind, the lock is not: " << after.err;
}

TEST(Program, SigtermEndsAHeadlessRunWithTheQuitSave) {
    TempFolder folder;
    const std::string dataDir = folder.Path().string();
    const std::string logFile = (folder / "stderr.txt").string();
    // The large autoplay count keeps the game busy until the signal arrives. argv below points
    // into these strings, so the vector must not change or go away before the spawn.
    std::vector<std::string> args{SUNDRAL_PROGRAM_PATH, "--headless", "--scene", "Plumtide", "--autoplay", "100000", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    // The argument array must end with a null pointer, which is how posix_spawn finds its end.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // posix_spawn returns 0 or an error number. It gives the process id that kill and waitpid
    // need, which std::system would not.
    ASSERT_EQ(posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&files);
    // wait until the game plays, then ask it to stop
    for (int i = 0; i < 200 && ReadFile(folder / "sundral.log").find("awake") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The loop above polls for at most 200 times 25 ms, about 5 seconds; this pause then lets play
    // go on a little before the signal.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    // Blocks until the child has ended, so the log read below is complete.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // SIGTERM's default action would end the process without a normal exit, making this false. A
    // true result means that the program took the signal and left by its own path.
    EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
    EXPECT_NE(ReadFile(folder / "sundral.log").find("User on quit save prefs"), std::string::npos);
}

}  // namespace
}  // namespace sundral
