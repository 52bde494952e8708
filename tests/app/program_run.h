// Running one of the built programs as a process, for the tests of its command line: its exit
// status and everything it wrote.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "fixtures/temp_folder.h"

namespace sundral {

struct ProgramRun {
    int status = -1;
    std::string out, err;
};

inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `program` with `args` through the shell (quote paths in `args`; they never hold quotes here).
inline ProgramRun RunProgram(const std::string& program, const std::string& args) {
    TempFolder folder;
    const std::string cmd = "'" + program + "' " + args + " >'" + (folder / "out").string() + "' 2>'" +
                            (folder / "err").string() + "'";
    ProgramRun r;
    const int status = std::system(cmd.c_str());
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadWholeFile(folder / "out");
    r.err = ReadWholeFile(folder / "err");
    return r;
}

}  // namespace sundral
