// The check of the game's data (`sundral --validate-data [DIR]`): every designer data file of an
// assets folder read by the loader the game reads it with, then what each file names checked
// against the folder and the game — every picture and sound it names loads, every lobby entry
// opens a registered scene, the dice's material file is there. A loader stops at its file's first
// fault; the check goes on with the next file, so one run lists the faults of every file.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sundral {

class SceneRegistry;

struct DataCheckResult {
    // the data files looked at, a missing or an unreadable one included
    int filesChecked = 0;
    // one "FILE:/json/pointer: message" each, FILE as found below the folders given
    std::vector<std::string> problems;

    bool Clean() const { return problems.empty(); }
};

// Checks the data below `roots`, searched in order for each asset path as the game searches its
// asset roots: one folder for an assets folder of its own, the game's roots for the data it plays
// with. `scenes` is the game's scene list.
DataCheckResult CheckGameData(const std::vector<std::filesystem::path>& roots, const SceneRegistry& scenes);

// The problems, one a line, then "N files checked, E errors".
std::string DataCheckReport(const DataCheckResult& result);

}  // namespace sundral
