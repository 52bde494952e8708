// Reads a reel machine's JSON file into a MachineConfig and checks what the machine relies on.
// Reading stops at the first fault; the message is "<file>:<JSON pointer>: <fault>" (core/data_reader.h).
//
// [SECTION] Records        — one reader per record
// [SECTION] Machine checks — the table positions and ranges the rules rely on
// [SECTION] Entry points
#include "slot/rules/machine_config.h"

#include "core/data_reader.h"
#include "slot/rules/record_readers.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace sundral {
namespace record_readers {

// ---------------------------------------------------------------------------------------------
// [SECTION] Records
// ---------------------------------------------------------------------------------------------

void ReadObjectInfo(ObjectReader& parent, std::string_view key, ObjectInfo& out, DataFault& fault) {
    // The object is optional: when the key is absent the function returns early and out keeps the
    // values it came with.
    const Json* j = parent.Find(key, false);
    if (!j) return;
    // A bare string is the short form and sets the name alone, so the position stays as it was.
    // The object form below gives the name and the position.
    if (j->is_string()) return void(out.name = j->get<std::string>());
    ObjectReader r(fault, *j, parent.Path(key));
    r.String("name", out.name, true);
    r.Vector3("position", out.position);
    r.Finish();
}

// Reads one entry of the symbol table and then checks its ranges. The icon is returned even after
// a fault, so a caller has to look at fault, not at the returned record, to know whether the data
// may be used.
IconInfo ReadIcon(const Json& j, const std::string& path, DataFault& fault) {
    IconInfo icon;
    ObjectReader r(fault, j, path);
    r.String("Name", icon.Name);
    r.String("sprite", icon.sprite);
    r.StringList("spriteAnimation", icon.spriteAnimation);
    r.Float("animatedFramesPerSecond", icon.animatedFramesPerSecond);
    r.Enum("iconType", icon.iconType, true);
    // The frequency sets the symbol's share of the draw through FrequencyWeight: class 0 weighs
    // 12, class 1 weighs 6 and class 3 weighs 3, so a class 0 symbol comes up four times as often
    // as one of class 3.
    r.Enum("frequency", icon.frequency, true);
    r.Float("xTwo", icon.xTwo);
    r.Float("xThree", icon.xThree);
    r.Float("xFour", icon.xFour);
    r.Float("xFive", icon.xFive);
    r.Finish();
    // The fault object is shared by the whole read, so a fault from an earlier record also ends
    // the work here, before the range checks.
    if (!fault.Ok()) return icon;
    if (icon.animatedFramesPerSecond < 0) r.Fail("animatedFramesPerSecond", "must not be negative");
    // Pairing each key with its value lets one loop check all four multipliers and still name the
    // right field in the message. A multiplier of 0 is accepted; for xTwo it means that a run of
    // two does not pay.
    const std::pair<const char*, float> pays[] = {
        {"xTwo", icon.xTwo}, {"xThree", icon.xThree}, {"xFour", icon.xFour}, {"xFive", icon.xFive}};
    for (const auto& [key, value] : pays)
        if (value < 0 || value > kMaxMultiplier)
            r.Fail(key, fmt::format("must lie between 0 and {}, found {}", kMaxMultiplier, value));
    return icon;
}

// Reads one sound. The volume is a fraction with both ends allowed, so 0 and 1 pass and 1.5 is
// refused.
AudioInfo ReadAudio(const Json& j, const std::string& path, DataFault& fault) {
    AudioInfo audio;
    ObjectReader r(fault, j, path);
    r.String("clipName", audio.clipName);
    r.Float("audioVolume", audio.audioVolume);
    r.String("audioClip", audio.audioClip);
    r.Finish();
    if (fault.Ok() && (audio.audioVolume < 0 || audio.audioVolume > 1))
        r.Fail("audioVolume", fmt::format("must lie between 0 and 1, found {}", audio.audioVolume));
    return audio;
}

// Reads one payline: the row it crosses on each of the five reels, and how the line is drawn.
LineInfo ReadLine(const Json& j, const std::string& path, DataFault& fault) {
    LineInfo line;
    ObjectReader r(fault, j, path);
    // The rows are a nested object with a reader of its own, built on the extended path, so that a
    // fault in a row is reported under LineNumbers and not under the line as a whole.
    if (const Json* rows = r.Find("LineNumbers", true)) {
        ObjectReader n(fault, *rows, r.Path("LineNumbers"));
        n.Enum("firstReel", line.LineNumbers.firstReel, true);
        n.Enum("secondReel", line.LineNumbers.secondReel, true);
        n.Enum("thirdReel", line.LineNumbers.thirdReel, true);
        n.Enum("forthReel", line.LineNumbers.forthReel, true);
        n.Enum("fifthReel", line.LineNumbers.fifthReel, true);
        n.Finish();
    }
    r.Vector3("lineBoxPosition", line.lineBoxPosition);
    r.String("lineParent", line.lineParent);
    r.Colour("thisColor", line.thisColor);
    r.Finish();
    // The face positions are derived from the rows just read, not taken from the file, so the two
    // forms cannot disagree. This has to stay after the block that fills LineNumbers.
    line.lineNumbers = LineFacePositions(line.LineNumbers);
    return line;
}

void ReadLines(ObjectReader& parent, LinesInfo& lines, DataFault& fault) {
    const Json* j = parent.Find("linesInfo", true);
    if (!j) return;
    ObjectReader r(fault, *j, parent.Path("linesInfo"));
    r.String("lineBlock", lines.lineBlock);
    r.Vector2("lineBoxSize", lines.lineBoxSize);
    r.Float("lineNumberSize", lines.lineNumberSize);
    r.String("lineShader", lines.lineShader);
    r.Float("lineWidth", lines.lineWidth);
    r.Array("lineInfo", true, [&](const Json& e, const std::string& path) {
        lines.lineInfo.push_back(ReadLine(e, path, fault));
    });
    r.Finish();
    if (!fault.Ok()) return;
    const int n = static_cast<int>(lines.lineInfo.size());
    // Paylines keeps its sets of lines as 64-bit masks with one bit per line, and its Add takes no
    // line past kMaxPaylines. Refusing a longer list here means that no line of an accepted file
    // is dropped there.
    if (n < 1 || n > kMaxPaylines)
        r.Fail("lineInfo", fmt::format("needs 1 to {} paylines, found {}", kMaxPaylines, n));
}

// Reads one button. Its place in the list matters as well as its functionType: CheckMachine later
// expects the double-up and collect-bonus buttons at fixed indices.
ButtonInfo ReadButton(const Json& j, const std::string& path, DataFault& fault) {
    ButtonInfo button;
    ObjectReader r(fault, j, path);
    ReadObjectInfo(r, "sprite", button.sprite, fault);
    r.String("buttonUp", button.buttonUp);
    r.String("buttonDown", button.buttonDown);
    r.Enum("functionType", button.functionType, true);
    r.Finish();
    return button;
}

DisplayInfo ReadDisplay(const Json& j, const std::string& path, DataFault& fault) {
    DisplayInfo display;
    ObjectReader r(fault, j, path);
    ReadObjectInfo(r, "textObject", display.textObject, fault);
    r.Enum("functionType", display.functionType, true);
    r.Finish();
    return display;
}

// Appends the symbols in file order. A symbol's index is its identity in the draw table, the pay
// table and the window, so reordering the file's entries changes the game and not just its
// listing.
void ReadSymbols(ObjectReader& r, std::vector<IconInfo>& out, DataFault& fault) {
    r.Array("iconInfo", true, [&](const Json& j, const std::string& path) { out.push_back(ReadIcon(j, path, fault)); });
}

// Sounds are also used by index, so file order is kept. The list may be missing; CheckMachine
// accepts an empty table but not one that is too short.
void ReadSounds(ObjectReader& r, std::vector<AudioInfo>& out, DataFault& fault) {
    r.Array("audioInfo", false, [&](const Json& j, const std::string& path) { out.push_back(ReadAudio(j, path, fault)); });
}

// Fills the two control lists, each of them optional and each kept in file order.
void ReadControls(ObjectReader& r, std::vector<ButtonInfo>& buttons, std::vector<DisplayInfo>& displays,
                  DataFault& fault) {
    r.Array("buttonInfo", false, [&](const Json& j, const std::string& path) {
        buttons.push_back(ReadButton(j, path, fault));
    });
    r.Array("displayInfo", false, [&](const Json& j, const std::string& path) {
        displays.push_back(ReadDisplay(j, path, fault));
    });
}

}  // namespace record_readers

namespace {

using namespace record_readers;

// Reads the bonus game's data. The length of winningAmounts is the number of chests, and the other
// checks are measured against it.
void ReadBonus(ObjectReader& parent, BonusInfo& bonus, DataFault& fault) {
    const Json* j = parent.Find("bonusInfo", true);
    if (!j) return;
    ObjectReader r(fault, *j, parent.Path("bonusInfo"));
    r.String("bonusText", bonus.bonusText);
    r.String("bonusBackground", bonus.bonusBackground);
    r.String("bonusInfoParent", bonus.bonusInfoParent);
    r.String("bonusAmountText", bonus.bonusAmountText);
    r.String("bonusCamera", bonus.bonusCamera);
    r.Array("bonusItemInfo", false, [&](const Json& e, const std::string& path) {
        BonusItemInfo item;
        ObjectReader c(fault, e, path);
        ReadObjectInfo(c, "object", item.object, fault);
        c.Float("valueOpacity", item.valueOpacity);
        c.Finish();
        bonus.bonusItemInfo.push_back(item);
    });
    r.FloatList("winningAmounts", bonus.winningAmounts, true);
    r.StringList("fadeObjects", bonus.fadeObjects);
    r.Finish();
    // The counts below mean something only if both lists were read in full, so a fault ends the
    // function first.
    if (!fault.Ok()) return;
    const size_t chests = bonus.winningAmounts.size();
    // A trigger grants up to five picks; with fewer chests the game could never end.
    if (chests < size_t(kMaxPicks))
        return void(r.Fail("winningAmounts", fmt::format("needs at least {} prizes (one per "
                                                         "chest, up to {} picks), found {}",
                                                         kMaxPicks, kMaxPicks, chests)));
    // Stops at the first prize out of range and points at that entry, not at the whole list. The
    // upper bound in the message is fixed text, so it has to be changed together with
    // kMaxMultiplier.
    for (size_t i = 0; i < chests; ++i)
        if (bonus.winningAmounts[i] < 0 || bonus.winningAmounts[i] > kMaxMultiplier)
            return void(fault.Set(JsonPointer(r.Path("winningAmounts"), i),
                                  "must lie between 0 and 1e+06"));
    // The chest objects may be left out altogether. If they are given, there must be one for each
    // prize: with 8 prizes, 0 or 8 items pass and 7 are refused.
    if (!bonus.bonusItemInfo.empty() && bonus.bonusItemInfo.size() != chests)
        r.Fail("bonusItemInfo", fmt::format("has {} chests but winningAmounts has {} prizes",
                                            bonus.bonusItemInfo.size(), chests));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Machine checks
// ---------------------------------------------------------------------------------------------

void CheckSymbols(const MachineConfig& m, DataFault& fault) {
    // The size is tested before the types because expect indexes the table directly. The upper
    // limit is also the size of the fixed arrays in DrawTable and PayTable, which have no room for
    // a further symbol.
    const int n = static_cast<int>(m.iconInfo.size());
    if (n < kMinSymbolCount || n > kMaxSymbols)
        return void(fault.Set("/iconInfo", fmt::format("needs {} to {} symbols (the scatter at index "
                                                      "8, the bonus symbol at 9 and a never-drawn "
                                                      "last one), found {}",
                                                      kMinSymbolCount, kMaxSymbols, n)));
    auto expect = [&](int index, IconType type, const char* role) {
        if (m.iconInfo[index].iconType != type)
            fault.Set(fmt::format("/iconInfo/{}/iconType", index),
                      fmt::format("must be \"{}\" ({}), found \"{}\"", EnumName(type), role,
                                  EnumName(m.iconInfo[index].iconType)));
    };
    expect(kScatterSymbolIndex, IconType::Scatter, "the scatter symbol sits at index 8");
    expect(kBonusSymbolIndex, IconType::Bonus, "the bonus symbol sits at index 9");
}

// Checks the rules that span several fields, after every section has been read. The order counts:
// later steps index tables whose size an earlier step has tested, and each stage returns once a
// fault is set.
void CheckMachine(const MachineConfig& m, DataFault& fault) {
    CheckSymbols(m, fault);
    if (!fault.Ok()) return;

    const int steps = static_cast<int>(m.betAmounts.size());
    if (steps < 1 || steps > kMaxBetSteps)
        return void(fault.Set("/betAmounts", fmt::format("needs 1 to {} bet steps, found {}",
                                                        kMaxBetSteps, steps)));
    // Written as not above 0, so that a NaN is refused too. A bet of 0 must not get through
    // because IsBigWin divides the win by the bet per line.
    for (int i = 0; i < steps; ++i)
        if (!(m.betAmounts[i] > 0) || m.betAmounts[i] > kMaxBetAmount)
            return void(fault.Set(fmt::format("/betAmounts/{}", i),
                                  fmt::format("must lie above 0 and up to {}, found {}",
                                              kMaxBetAmount, m.betAmounts[i])));
    // maxBet is an index and not an amount: with 5 bet steps it may be 0 to 4. It may stay below
    // the last step, which leaves the higher steps out of use.
    if (m.maxBet < 0 || m.maxBet >= steps)
        return void(fault.Set("/maxBet", fmt::format("must index betAmounts (0 to {}), found {}",
                                                    steps - 1, m.maxBet)));

    // Does nothing once a fault is set, so the calls below can follow each other without tests and
    // the first bad value is the one reported. The negated comparison also refuses a NaN.
    auto range = [&](const char* key, double value, double lo, double hi, const char* why) {
        if (fault.Ok() && !(value >= lo && value <= hi))
            fault.Set(JsonPointer("", key), fmt::format("must lie between {} and {}{}, found {}", lo, hi, why, value));
    };
    // The window shows the top three cells of a strip. With the minimum of 6 cells it shows cells
    // 5, 4 and 3, while the carried-over symbols lie in cells 0, 1 and 2; a strip of 5 would show
    // cell 2 again.
    range("iconsPerReel", m.iconsPerReel, kMinIconsPerReel, 100,
          " (the three carried-over cells must stay out of the window)");
    // A difference of 0 or more makes the first reel's strip the shortest, so the minimum tested
    // on iconsPerReel holds for all reels. At both upper limits the last strip has 100 + 4 × 20 =
    // 180 cells.
    range("iconsPerReelDifference", m.iconsPerReelDifference, 0, 20, "");
    range("iconSize", m.iconSize, 0.01, 5, "");
    range("spinSpeed", m.spinSpeed, 1, 1000, " (the reels must reach their stop)");
    range("reboundAmount", m.reboundAmount, 0, 5, "");
    range("reboundSpeed", m.reboundSpeed, 1, 50, " (the reels must return from the overshoot)");
    if (!fault.Ok()) return;

    // Sounds are played by index 1 to 7; the free-spin award plays entry 2 unchecked.
    if (!m.audioInfo.empty() && m.audioInfo.size() < size_t(kMachineSoundCount))
        return void(fault.Set("/audioInfo", fmt::format("needs entries 0 to {} when sounds are "
                                                       "given, found {}",
                                                       kMachineSoundCount - 1, m.audioInfo.size())));
    // A machine may list no buttons. If it lists some, the table must reach the collect-bonus
    // index, the higher of the two, before expect may index it.
    if (!m.buttonInfo.empty()) {
        if (m.buttonInfo.size() <= size_t(kCollectBonusButtonIndex))
            return void(fault.Set("/buttonInfo", fmt::format("needs the double-up button at index "
                                                            "8 and the collect-bonus button at 9, "
                                                            "found {} buttons",
                                                            m.buttonInfo.size())));
        auto expect = [&](int index, ButtonFunction type) {
            if (fault.Ok() && m.buttonInfo[index].functionType != type)
                fault.Set(fmt::format("/buttonInfo/{}/functionType", index),
                          fmt::format("must be \"{}\", found \"{}\"", EnumName(type),
                                      EnumName(m.buttonInfo[index].functionType)));
        };
        expect(kDoubleUpButtonIndex, ButtonFunction::Double);
        expect(kCollectBonusButtonIndex, ButtonFunction::CollectBonus);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] Entry points
// ---------------------------------------------------------------------------------------------

namespace {

// Reads the whole document into one MachineConfig and then checks it. Both entry points pass this
// function on, so text and files obey the same rules.
MachineConfigResult ReadMachine(const Json& doc, DataFault& fault) {
    MachineConfig m;
    ObjectReader r(fault, doc);
    r.String("name", m.name);
    r.Enum("payoutOrder", m.payoutOrder);
    r.Int("iconsPerReel", m.iconsPerReel);
    // StripLength combines these two numbers: 20 and 5 give strips of 20, 25, 30, 35 and 40 cells.
    r.Int("iconsPerReelDifference", m.iconsPerReelDifference);
    r.Float("iconSize", m.iconSize);
    r.Float("spinSpeed", m.spinSpeed);
    r.Int("reboundAmount", m.reboundAmount);
    r.Int("reboundSpeed", m.reboundSpeed);
    r.Int("maxBet", m.maxBet, true);
    r.FloatList("betAmounts", m.betAmounts, true);
    ReadSymbols(r, m.iconInfo, fault);
    ReadSounds(r, m.audioInfo, fault);
    ReadLines(r, m.linesInfo, fault);
    ReadControls(r, m.buttonInfo, m.displayInfo, fault);
    ReadBonus(r, m.bonusInfo, fault);
    r.Finish();
    // The checks index into the tables, so they run only on a document that was read without a
    // fault.
    if (fault.Ok()) CheckMachine(m, fault);

    // A refused file yields only the message and never a half-filled machine; an accepted one
    // yields the machine and an empty message.
    if (!fault.Ok()) return {std::nullopt, fault.message};
    return {std::move(m), {}};
}

}  // namespace

// Parses text already in memory, so fileName serves only to name the data in messages.
MachineConfigResult ParseMachineConfig(std::string_view text, std::string_view fileName) {
    return record_readers::ParseMachineText<MachineConfigResult>(text, fileName, ReadMachine);
}

MachineConfigResult LoadMachineConfig(const std::filesystem::path& file) {
    return record_readers::LoadMachineFile<MachineConfigResult>(file, ReadMachine);
}

}  // namespace sundral
