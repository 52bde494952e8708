// Loading machine files: the shipped Plumtide machine, and broken files that must be refused
// with one message naming the file, the field and the fault.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "slot/rules/machine_config.h"

namespace sundral {
namespace {

// The paths start at the source folder given at build time, so the tests don't depend on the
// directory they are started from.
const std::string kAssets = std::string(SUNDRAL_SOURCE_DIR) + "/assets/config/";
const std::string kTestData = std::string(SUNDRAL_SOURCE_DIR) + "/tests/slot/rules/data/";

// A file that can't be opened yields an empty string, not an error; the json::parse calls on the
// result then throw, so a missing fixture still fails the test.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(MachineConfig, LoadsThePlumtideMachineWithTheArtistsSymbolOrder) {
    const MachineConfigResult m = LoadMachineConfig(kAssets + "plumtide.json");
    // The result holds either a machine or an error text, so it must be tested before m-> is used;
    // the same goes for the other tests here.
    ASSERT_TRUE(m) << m.error;
    EXPECT_EQ(m->name, "Plumtide");
    const char* names[] = {"plum",   "cherry", "lemon",   "grapes", "bell",  "shell",
                           "anchor", "wild",   "scatter", "bonus",  "seven", "blank"};
    // The loop below indexes twelve entries, so a shorter list has to stop the test here.
    ASSERT_EQ(m->iconInfo.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(m->iconInfo[i].sprite, std::string("sprites/symbols/") + names[i] + ".svg");
        // Entry 11, the blank, is left out of the animation check. As the last entry it is never
        // drawn, so it never has to animate in a window.
        if (i < 11) {
            // The count is asserted first because the next check reads the third frame.
            ASSERT_EQ(m->iconInfo[i].spriteAnimation.size(), 3u);
            EXPECT_EQ(m->iconInfo[i].spriteAnimation[2],
                      std::string("sprites/symbols/") + names[i] + "_3.svg");
        }
    }
    EXPECT_EQ(m->iconInfo[7].iconType, IconType::Wild);
    EXPECT_EQ(m->iconInfo[8].iconType, IconType::Scatter);
    EXPECT_EQ(m->iconInfo[9].iconType, IconType::Bonus);
    EXPECT_EQ(m->LineCount(), 20);
    // maxBet is the index of the last usable bet, hence one more amount than its value.
    EXPECT_EQ(m->betAmounts.size(), size_t(m->maxBet) + 1);
    ASSERT_EQ(m->audioInfo.size(), size_t(kMachineSoundCount));
    for (const AudioInfo& a : m->audioInfo) EXPECT_EQ(a.audioClip, "sounds/" + a.clipName + ".wav");
    EXPECT_EQ(m->buttonInfo[kDoubleUpButtonIndex].functionType, ButtonFunction::Double);
    // The row names become board cells, 3 · reel + row: 0, 4, 8, 10, 12 are the rows 0, 1, 2, 1,
    // 0, a V from the top to the bottom row and back.
    EXPECT_EQ(m->linesInfo.lineInfo[3].lineNumbers, (std::array<int, 5>{0, 4, 8, 10, 12}));
}

// One way to spoil a good machine: breakIt edits a copy of the parsed file, field is the JSON
// pointer that the message must name, and fault is a part of its wording.
struct BrokenFile {
    const char* what;
    std::function<void(nlohmann::json&)> breakIt;
    const char* field;
    const char* fault;
};

TEST(MachineConfig, RefusesABrokenFileWithOneMessageNamingFileFieldAndFault) {
    using nlohmann::json;
    const json good = json::parse(ReadFile(kTestData + "small_machine.json"));
    // If the untouched fixture were refused, each case below could pass or fail for a reason of
    // its own making, so this is settled first.
    ASSERT_TRUE(ParseMachineConfig(good.dump(), "good.json")) << "the fixture itself must load";

    // Each case spoils one thing, so that the message can be tied to it. The symbol case erases
    // index 10 twice because the entries behind it move down after the first erase. New checks in
    // the loader should get a case here with pointer and wording.
    const BrokenFile cases[] = {
        {"top level not an object", [](json& j) { j = json::array(); }, "/", "must be an object"},
        {"too few symbols", [](json& j) { j["iconInfo"].erase(10); j["iconInfo"].erase(10); },
         "/iconInfo", "needs 11 to 64 symbols"},
        {"no scatter at 8", [](json& j) { j["iconInfo"][8]["iconType"] = "Normal"; },
         "/iconInfo/8/iconType", "must be \"Scatter\""},
        {"no bonus at 9", [](json& j) { j["iconInfo"][9]["iconType"] = "Wild"; },
         "/iconInfo/9/iconType", "must be \"Bonus\""},
        {"unknown frequency", [](json& j) { j["iconInfo"][2]["frequency"] = "Sometimes"; },
         "/iconInfo/2/frequency", "unknown name \"Sometimes\""},
        {"enumeration as a number", [](json& j) { j["iconInfo"][2]["iconType"] = 3; },
         "/iconInfo/2/iconType", "must be one of the names"},
        {"misspelt field", [](json& j) { j["iconInfo"][3]["frequncy"] = "Rare"; },
         "/iconInfo/3/frequncy", "is not a field"},
        {"missing frequency", [](json& j) { j["iconInfo"][4].erase("frequency"); },
         "/iconInfo/4/frequency", "is missing"},
        {"negative multiplier", [](json& j) { j["iconInfo"][0]["xTwo"] = -1; },
         "/iconInfo/0/xTwo", "must lie between 0"},
        {"sprite not a string", [](json& j) { j["iconInfo"][0]["sprite"] = 5; },
         "/iconInfo/0/sprite", "must be a string"},
        {"maxBet past the table", [](json& j) { j["maxBet"] = 3; }, "/maxBet", "must index betAmounts"},
        {"maxBet not whole", [](json& j) { j["maxBet"] = 1.5; }, "/maxBet", "whole number"},
        {"bet of zero", [](json& j) { j["betAmounts"][1] = 0; }, "/betAmounts/1", "must lie above 0"},
        {"no bets", [](json& j) { j.erase("betAmounts"); }, "/betAmounts", "is missing"},
        {"payline with four rows", [](json& j) { j["linesInfo"]["lineInfo"][1]["LineNumbers"].erase("forthReel"); },
         "/linesInfo/lineInfo/1/LineNumbers/forthReel", "is missing"},
        {"unknown row", [](json& j) { j["linesInfo"]["lineInfo"][0]["LineNumbers"]["thirdReel"] = "Centre"; },
         "/linesInfo/lineInfo/0/LineNumbers/thirdReel", "unknown name \"Centre\""},
        {"no paylines", [](json& j) { j["linesInfo"]["lineInfo"] = json::array(); },
         "/linesInfo/lineInfo", "needs 1 to 64 paylines"},
        {"buttons without 8 and 9", [](json& j) { j["buttonInfo"] = json::array({{{"functionType", "Spin"}}}); },
         "/buttonInfo", "double-up button at index 8"},
        {"button 8 not the double-up",
         [](json& j) {
             // Ten buttons satisfy the length check, and index 9 gets its proper function, so the
             // only thing left to refuse is button 8.
             j["buttonInfo"] = json::array();
             for (int i = 0; i < 10; ++i) j["buttonInfo"].push_back({{"functionType", i == 9 ? "CollectBonus" : "Spin"}});
         },
         "/buttonInfo/8/functionType", "must be \"Double\""},
        {"too few sounds", [](json& j) { j["audioInfo"] = json::array({json::object(), json::object()}); },
         "/audioInfo", "needs entries 0 to 7"},
        {"volume above 1", [](json& j) { j["audioInfo"] = json::array({{{"audioVolume", 1.5}}}); },
         "/audioInfo/0/audioVolume", "between 0 and 1"},
        {"strip too short", [](json& j) { j["iconsPerReel"] = 4; }, "/iconsPerReel", "carried-over cells"},
        {"reels that never stop", [](json& j) { j["spinSpeed"] = 0; }, "/spinSpeed", "must lie between"},
        {"fewer chests than picks", [](json& j) { j["bonusInfo"]["winningAmounts"] = {1, 2, 3}; },
         "/bonusInfo/winningAmounts", "at least 5 prizes"},
        {"position of two numbers",
         [](json& j) { j["linesInfo"]["lineInfo"][0]["lineBoxPosition"] = {1, 2}; },
         "/linesInfo/lineInfo/0/lineBoxPosition", "array of 3 numbers"},
    };
    for (const BrokenFile& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh copy; edits made to the shared fixture would pile up, and
        // later cases would be refused for an earlier fault.
        json broken = good;
        c.breakIt(broken);
        const MachineConfigResult r = ParseMachineConfig(broken.dump(), "broken.json");
        // The error text means something only after a refusal, so a file that was wrongly accepted
        // ends the test here.
        ASSERT_FALSE(r);
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the file name and a pointer.
        EXPECT_EQ(r.error.rfind("broken.json:/", 0), 0u) << r.error;
        // The colon before the pointer and the colon and space after it make the match exact: a
        // message about /iconInfo/2 can't pass for one about /iconInfo.
        EXPECT_NE(r.error.find(std::string(":") + c.field + ": "), std::string::npos) << r.error;
        EXPECT_NE(r.error.find(c.fault), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
    }
}

TEST(MachineConfig, AcceptsAZeroMultiplierWhichPaysAWinningLineOfValueZero) {
    using nlohmann::json;
    json machine = json::parse(ReadFile(kTestData + "small_machine.json"));
    // Zero is the lower end of the allowed range, while −1 is refused above. The evaluation counts
    // such a line as a winner with a value of 0, so the loader must not treat zero as a missing
    // multiplier.
    machine["iconInfo"][1]["xFour"] = 0;
    machine["iconInfo"][1]["xFive"] = 0;
    const MachineConfigResult m = ParseMachineConfig(machine.dump(), "zero.json");
    ASSERT_TRUE(m) << m.error;
    EXPECT_EQ(m->iconInfo[1].xFour, 0.0f);
}

TEST(MachineConfig, RefusesTextThatIsNotJsonAndFilesThatCannotBeRead) {
    // The text breaks off inside the object. Broken syntax has no field to blame, so the message
    // names the root pointer.
    const MachineConfigResult text = ParseMachineConfig("{\"maxBet\": 1,", "cut.json");
    ASSERT_FALSE(text);
    EXPECT_NE(text.error.find("cut.json:/: is not valid JSON"), std::string::npos) << text.error;

    const MachineConfigResult missing = LoadMachineConfig(kTestData + "no_such_machine.json");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error.find("no_such_machine.json:/: "), std::string::npos) << missing.error;
    // On Linux a folder can be opened as a stream and fails only when it is read, so a loader that
    // checked the opening alone would not be enough here.
    EXPECT_FALSE(LoadMachineConfig(kTestData)) << "a folder is not a machine file";
}

TEST(MachineConfig, SurvivesHostileJsonWithoutCrashing) {
    // A parser that called itself for each bracket could run out of stack at 100,000 levels, which
    // would end the whole test program instead of failing one check.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The inputs cover no text at all, valid JSON that is not an object, a number beyond double,
    // an object where a list belongs, a whole number beyond 32 bits, a bet beyond the largest
    // float (about 3.4e38) and half of a surrogate pair. Each must come back as a refusal, not as
    // an exception.
    const char* texts[] = {"", "null", "1e999", "{\"iconInfo\": {}}", "{\"maxBet\": 99999999999999}",
                           "{\"betAmounts\": [1e39]}", "\"\\ud800\""};
    for (const char* t : texts) EXPECT_FALSE(ParseMachineConfig(t, "hostile.json")) << t;
    EXPECT_FALSE(ParseMachineConfig(deep, "deep.json"));
}

}  // namespace
}  // namespace sundral
