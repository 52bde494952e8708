// `sundral --validate-data` run as a process: the shipped data is clean; a copy of the assets
// folder with one fault gives exactly that fault's line and exit status 1; the faults of several
// files are all listed.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "tests/app/program_run.h"

namespace sundral {
namespace {

namespace fs = std::filesystem;

// A whole assets folder as an install has it: the source tree's data and pictures, and the
// sounds the build generates.
class AssetsCopy {
public:
    AssetsCopy() {
        fs::copy(fs::path(SUNDRAL_SOURCE_DIR) / "assets", Root(), fs::copy_options::recursive);
        fs::copy(fs::path(SUNDRAL_BUILD_DIR) / "assets", Root(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }

    fs::path Root() const { return folder_ / "assets"; }
    // A file as the check names it.
    std::string Shown(const std::string& assetPath) const { return (Root() / assetPath).generic_string(); }

    // Replaces the one `from` of the file's text with `to`.
    void Edit(const std::string& assetPath, const std::string& from, const std::string& to) const {
        std::string text = ReadWholeFile(Root() / assetPath);
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << assetPath << " has no " << from;
        ASSERT_EQ(text.find(from, at + 1), std::string::npos) << assetPath << " has " << from << " twice";
        Write(assetPath, text.replace(at, from.size(), to));
    }
    void Write(const std::string& assetPath, const std::string& text) const {
        std::ofstream(Root() / assetPath, std::ios::binary | std::ios::trunc) << text;
    }
    void Remove(const std::string& assetPath) const { ASSERT_TRUE(fs::remove(Root() / assetPath)) << assetPath; }

    ProgramRun Validate() const { return RunProgram(SUNDRAL_PROGRAM_PATH, "--validate-data '" + Root().string() + "'"); }

private:
    TempFolder folder_;
};

// The count of the summary line "N files checked, 0 errors", or -1 when the output is not that line alone.
int CleanFileCount(const std::string& out) {
    std::smatch m;
    if (!std::regex_match(out, m, std::regex(R"((\d+) files checked, 0 errors\n)"))) return -1;
    return std::stoi(m[1]);
}

std::string Summary(int files, int errors) {
    return std::to_string(files) + " files checked, " + std::to_string(errors) + (errors == 1 ? " error\n" : " errors\n");
}

TEST(DataCheck, TheShippedDataIsCleanAsTheGameFindsItAndAsAnInstalledFolder) {
    const ProgramRun own = RunProgram(SUNDRAL_PROGRAM_PATH, "--validate-data");
    EXPECT_EQ(own.status, 0) << own.out;
    EXPECT_EQ(own.err, "");
    const int files = CleanFileCount(own.out);
    // both machines, wheel, memory, card atlas and table, lobby, horse race, both service files, a die material
    EXPECT_GE(files, 11) << own.out;

    const ProgramRun copy = AssetsCopy().Validate();
    EXPECT_EQ(copy.status, 0) << copy.out;
    EXPECT_EQ(CleanFileCount(copy.out), files) << copy.out;

    const ProgramRun nowhere = RunProgram(SUNDRAL_PROGRAM_PATH, "--validate-data /no/such/folder");
    EXPECT_EQ(nowhere.status, 2);
    EXPECT_EQ(nowhere.out, "");
    EXPECT_EQ(nowhere.err.rfind("sundral: ", 0), 0u) << nowhere.err;
}

struct Fault {
    const char* what;
    std::function<void(const AssetsCopy&)> make;
    // the file the line names, and the line after its name
    std::string file;
    std::string line;
    // data files the fault adds to the count
    int addedFiles = 0;
};

const Fault kFaults[] = {
    {"a bad field",
     [](const AssetsCopy& a) { a.Edit("config/plumtide.json", R"("iconType": "Scatter")", R"("iconType": "Pearl")"); },
     "config/plumtide.json",
     R"(:/iconInfo/8/iconType: unknown name "Pearl" (expected one of Normal, Bonus, Scatter, Wild))"},
    {"an unknown key", [](const AssetsCopy& a) { a.Edit("config/wheel.json", R"("speed": 3,)", R"("speed": 3, "sped": 3,)"); },
     "config/wheel.json", ":/sped: is not a field of this record"},
    {"a missing sprite", [](const AssetsCopy& a) { a.Remove("sprites/symbols/cherry.svg"); }, "config/plumtide.json",
     R"(:/iconInfo/1/sprite: the picture "sprites/symbols/cherry.svg" is missing)"},
    {"a picture that cannot be sized", [](const AssetsCopy& a) { a.Write("sprites/cards/frame.svg", "<svg/>"); },
     "config/cards_table.json", R"(:/frame: the picture "sprites/cards/frame.svg" does not load (no size can be read from it))"},
    {"a missing sound", [](const AssetsCopy& a) { a.Remove("sounds/card_deal.wav"); }, "config/cards_table.json",
     R"(:/sounds/deal: the sound "sounds/card_deal.wav" is missing)"},
    {"a lobby entry naming an unknown scene",
     [](const AssetsCopy& a) { a.Edit("config/lobby.json", R"("sceneName": "Plumtide")", R"("sceneName": "Plumtied")"); },
     "config/lobby.json", R"(:/slotData/0/sceneName: no scene named "Plumtied" is registered)"},
    {"broken JSON", [](const AssetsCopy& a) { a.Write("config/horserace.json", R"({"horses": [)"); },
     "config/horserace.json", ":/: is not valid JSON (byte 13)"},
    {"a missing file", [](const AssetsCopy& a) { a.Remove("config/memory.json"); }, "config/memory.json",
     ":/: the file is missing"},
    {"a service setting of the wrong form",
     [](const AssetsCopy& a) {
         a.Edit("config/services.json", R"("leaderboardUrl": "http://127.0.0.1:8470/")",
                R"("leaderboardUrl": "http://127.0.0.1:8470")");
     },
     "config/services.json", R"(:/leaderboardUrl: is not an http or https address ending in "/")"},
    {"a die material's picture missing", [](const AssetsCopy& a) { a.Remove("sprites/dice/d6_red_dots.svg"); },
     "sprites/dice/Materials/d6/d6-red-dots.json",
     R"(:/mainTexture: the picture "sprites/dice/d6_red_dots.svg" is missing)"},
    {"the dice's material missing", [](const AssetsCopy& a) { a.Remove("sprites/dice/Materials/d6/d6-red-dots.json"); },
     "sprites/dice/Materials/d6/d6-red-dots.json",
     R"(:/: the file is missing (the dice are thrown with the material "d6-red-dots"))"},
    {"a symbol size the cascade cannot drop",
     [](const AssetsCopy& a) { a.Edit("config/cascade.json", R"("iconSize": 0.95)", R"("iconSize": 0.5)"); },
     "config/cascade.json",
     ":/iconSize: cell 0 of Gemfall would appear at y 4.954999 and rest at y -4.600000; symbols must appear above y 5 "
     "and rest below it"},
    {"a file no part of the game reads", [](const AssetsCopy& a) { a.Write("config/lobby-old.json", "{}"); },
     "config/lobby-old.json", ":/: no part of the game reads this file", 1},
};

TEST(DataCheck, EachFaultIsItsOwnLineAndExitStatusOne) {
    const int files = CleanFileCount(AssetsCopy().Validate().out);
    ASSERT_GT(files, 0);
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.what);
        const AssetsCopy copy;
        fault.make(copy);
        const ProgramRun r = copy.Validate();
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, copy.Shown(fault.file) + fault.line + "\n" + Summary(files + fault.addedFiles, 1));
        EXPECT_EQ(r.err, "");
    }
}

TEST(DataCheck, TheFaultsOfSeveralFilesAreAllListedInTheTablesOrder) {
    const AssetsCopy copy;
    const int files = CleanFileCount(copy.Validate().out);
    // made in another order than the files are read: the lobby's, the memory game's, two of the machine's
    kFaults[5].make(copy);
    kFaults[7].make(copy);
    copy.Remove("sprites/symbols/lemon.svg");
    copy.Remove("sprites/symbols/cherry.svg");
    const ProgramRun r = copy.Validate();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, copy.Shown("config/plumtide.json") +
                         R"(:/iconInfo/1/sprite: the picture "sprites/symbols/cherry.svg" is missing)" "\n" +
                         copy.Shown("config/plumtide.json") +
                         R"(:/iconInfo/2/sprite: the picture "sprites/symbols/lemon.svg" is missing)" "\n" +
                         copy.Shown(kFaults[7].file) + kFaults[7].line + "\n" + copy.Shown(kFaults[5].file) +
                         kFaults[5].line + "\n" + Summary(files, 4));
}

}  // namespace
}  // namespace sundral
