// Reads a reel machine's JSON file into a MachineConfig and checks what the machine relies on.
// Reading stops at the first fault; the message is "<file>: <field path>: <fault>".
//
// [SECTION] Field reader   — typed access to one JSON object, unknown keys refused
// [SECTION] Records        — one reader per record
// [SECTION] Machine checks — the table positions and ranges the rules rely on
// [SECTION] Entry points
#include "slot/machine_config.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace sundral {
namespace {

using Json = nlohmann::json;

// ---------------------------------------------------------------------------------------------
// [SECTION] Field reader
// ---------------------------------------------------------------------------------------------

// The first fault found; every later read is skipped once it is set.
struct Fault {
    // A view, not a copy: the caller's file name must outlive the Fault. The finished message owns
    // its text.
    std::string_view file;
    // Doubles as the state: an empty message means no fault so far.
    std::string message;

    // Keeps the first fault and ignores later ones, so callers may go on checking without
    // overwriting the root cause. The result is false even when nothing was stored, which lets a
    // reader report and fail in one return statement. A fault at "iconInfo[2].xTwo" in reel.json
    // reads "reel.json: iconInfo[2].xTwo: ...".
    bool Set(const std::string& path, const std::string& what) {
        if (message.empty())
            message = fmt::format("{}: {}: {}", file, path.empty() ? "(top level)" : path, what);
        return false;
    }
    bool Ok() const { return message.empty(); }
};

// Joins the names of an enum in the order of its EnumNames table, so an error message lists the
// same spellings the table holds.
template <class E>
std::string EnumChoices() {
    std::string out;
    for (const auto& [value, name] : EnumNames<E>::entries) {
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

// A short description of a value for a message; containers are named, not printed.
std::string Describe(const Json& j) {
    if (j.is_object()) return "an object";
    if (j.is_array()) return "an array";
    std::string text = j.dump();
    // A text above 40 bytes keeps its first 37 and gains three dots, so the result is 40 long
    // again and a huge string can't flood the message.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// One JSON object being read: each accessor marks its key as known; Finish() refuses the rest,
// so a misspelt field is reported instead of silently falling back to its default.
class ObjectReader {
public:
    // Holds references to the fault and the JSON value, so both must outlive the reader. A value
    // that is not an object sets the fault here, after which Find returns null for every key and
    // callers need no check of their own.
    ObjectReader(Fault& fault, const Json& json, std::string path)
        : fault_(fault), json_(json), path_(std::move(path)) {
        if (!json_.is_object()) fault_.Set(path_, "must be an object, found " + Describe(json_));
    }

    bool Ok() const { return fault_.Ok(); }
    // Builds the dotted path used in messages: "linesInfo" and "lineWidth" give
    // "linesInfo.lineWidth", while the top-level reader, whose path is empty, gives the bare key.
    std::string Path(std::string_view key) const {
        return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    }

    // The value under `key`, or null when absent (a fault if `required`).
    const Json* Find(std::string_view key, bool required) {
        if (!Ok()) return nullptr;
        // Marked before the lookup, whether or not the key is present. Each accessor comes through
        // here, so asking for a field is what makes it legal for Finish().
        known_.insert(std::string(key));
        auto it = json_.find(key);
        if (it == json_.end()) {
            if (required) fault_.Set(Path(key), "is missing");
            return nullptr;
        }
        // Points into the parsed document and stays valid only as long as that document does. A
        // key holding a JSON null is present, so it comes back as a value and fails the accessor's
        // type test instead of counting as absent.
        return &*it;
    }

    // An absent optional key leaves `out` untouched, which is how the defaults of the record
    // structs survive. The other accessors follow the same rule.
    void String(std::string_view key, std::string& out, bool required = false) {
        if (const Json* j = Find(key, required)) {
            if (!j->is_string()) return void(Fail(key, "must be a string, found " + Describe(*j)));
            out = j->get<std::string>();
        }
    }

    void Float(std::string_view key, float& out, bool required = false) {
        if (const Json* j = Find(key, required)) ReadFloat(*j, Path(key), out);
    }

    void Int(std::string_view key, int& out, bool required = false) {
        if (const Json* j = Find(key, required)) {
            // Tests how the number is written, not its value: 5 is accepted, 5.0 is refused.
            if (!j->is_number_integer())
                return void(Fail(key, "must be a whole number, found " + Describe(*j)));
            const auto v = j->get<int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) return void(Fail(key, "is out of range"));
            out = static_cast<int>(v);
        }
    }

    template <class E>
    void Enum(std::string_view key, E& out, bool required = false) {
        if (const Json* j = Find(key, required)) ReadEnum(*j, Path(key), out);
    }

    // All or nothing: `out` changes only when both components were read. For [1, "x"] the local
    // array already holds the 1, but the vector keeps its old value.
    void Vector2(std::string_view key, Vec2& out) {
        std::array<float, 2> v{out.x, out.y};
        if (FloatArray(key, v)) out = {v[0], v[1]};
    }
    void Vector3(std::string_view key, Vec3& out) {
        std::array<float, 3> v{out.x, out.y, out.z};
        if (FloatArray(key, v)) out = {v[0], v[1], v[2]};
    }
    // All four components must be given; an array of three is refused rather than completed with
    // the default alpha.
    void Colour(std::string_view key, Color& out) {
        std::array<float, 4> v{out.r, out.g, out.b, out.a};
        if (FloatArray(key, v)) out = {v[0], v[1], v[2], v[3]};
    }

    // Calls `element(json, path)` for every entry of the array under `key`.
    void Array(std::string_view key, bool required,
               const std::function<void(const Json&, const std::string&)>& element) {
        const Json* j = Find(key, required);
        if (!j) return;
        // An empty array passes even when the key is required, since only presence and type are
        // tested here. Callers that need a minimum length check it after reading.
        if (!j->is_array()) return void(Fail(key, "must be an array, found " + Describe(*j)));
        // Testing Ok() on each turn ends the loop at the first bad entry. The entry's path carries
        // its index, as in "linesInfo.lineInfo[3]".
        for (size_t i = 0; i < j->size() && Ok(); ++i)
            element((*j)[i], fmt::format("{}[{}]", Path(key), i));
    }

    // Must come after the last read of the object, because a key not yet asked for counts as
    // unknown.
    void Finish() {
        // After a fault, Find returns before marking keys, so valid fields would look unknown
        // here; the check is skipped then.
        if (!Ok() || !json_.is_object()) return;
        for (const auto& [key, value] : json_.items())
            if (!known_.contains(key)) return void(Fail(key, "is not a field of this record"));
    }

    // Lets a record reader report a range fault under one of its own keys after Finish(), with the
    // same path an accessor would have used.
    bool Fail(std::string_view key, const std::string& what) { return fault_.Set(Path(key), what); }

    // Static with an explicit fault, so that list readers can use it on bare array entries, which
    // have no ObjectReader of their own. `out` is written only on success.
    static bool ReadFloat(const Json& j, const std::string& path, float& out, Fault& fault) {
        if (!j.is_number()) return fault.Set(path, "must be a number, found " + Describe(j));
        // JSON numbers are read as double, so a value such as 1e300 is valid there but becomes
        // infinite as a float. The finiteness test therefore has to follow the conversion.
        const auto v = static_cast<float>(j.get<double>());
        if (!std::isfinite(v)) return fault.Set(path, "must be a finite number");
        out = v;
        return true;
    }

    // Enums are written by name, so a number is refused even if it matches an enumerator's value.
    // Both messages list the accepted names, and `out` keeps its value on a fault.
    template <class E>
    static bool ReadEnum(const Json& j, const std::string& path, E& out, Fault& fault) {
        if (!j.is_string())
            return fault.Set(path, fmt::format("must be one of the names {}, found {}",
                                               EnumChoices<E>(), Describe(j)));
        const auto name = j.get<std::string>();
        const auto value = EnumFromName<E>(name);
        if (!value)
            return fault.Set(path, fmt::format("unknown name \"{}\" (expected one of {})", name,
                                               EnumChoices<E>()));
        out = *value;
        return true;
    }

private:
    // Forwards to the static version with this reader's fault.
    bool ReadFloat(const Json& j, const std::string& path, float& out) {
        return ReadFloat(j, path, out, fault_);
    }
    template <class E>
    bool ReadEnum(const Json& j, const std::string& path, E& out) {
        return ReadEnum(j, path, out, fault_);
    }

    template <size_t N>
    bool FloatArray(std::string_view key, std::array<float, N>& v) {
        // Vector and colour fields are optional, so false has two meanings: the key is absent and
        // no fault is set, or a fault was found. Callers only need to know whether to copy the
        // result.
        const Json* j = Find(key, false);
        if (!j) return false;
        if (!j->is_array() || j->size() != N)
            return Fail(key, fmt::format("must be an array of {} numbers, found {}", N, Describe(*j)));
        // Entries are written one by one, so after a bad one `v` is partly changed. That is why
        // the callers pass a local array and copy it back only on true.
        for (size_t i = 0; i < N; ++i)
            if (!ReadFloat((*j)[i], fmt::format("{}[{}]", Path(key), i), v[i])) return false;
        return true;
    }

    // Shared by the readers of one document: a fault in a nested record also stops the reading of
    // its parents.
    Fault& fault_;
    const Json& json_;
    std::string path_;
    std::set<std::string, std::less<>> known_;
};

// ---------------------------------------------------------------------------------------------
// [SECTION] Records
// ---------------------------------------------------------------------------------------------

void ReadStringList(ObjectReader& r, std::string_view key, std::vector<std::string>& out,
                    Fault& fault) {
    // Appends to `out`, and leaves it alone when the key is absent. The fault is passed in
    // separately because the reader keeps its own private.
    r.Array(key, false, [&](const Json& j, const std::string& path) {
        if (!j.is_string()) return void(fault.Set(path, "must be a string, found " + Describe(j)));
        out.push_back(j.get<std::string>());
    });
}

void ReadFloatList(ObjectReader& r, std::string_view key, bool required, std::vector<float>& out,
                   Fault& fault) {
    r.Array(key, required, [&](const Json& j, const std::string& path) {
        // Read into a local first, so a bad entry adds nothing to the list.
        float v = 0;
        if (ObjectReader::ReadFloat(j, path, v, fault)) out.push_back(v);
    });
}

void ReadObjectInfo(ObjectReader& parent, std::string_view key, ObjectInfo& out, Fault& fault) {
    const Json* j = parent.Find(key, false);
    if (!j) return;
    // Short form: "coin" means the same as {"name": "coin"} and leaves the position at its
    // default. The long form must give the name and may give a position.
    if (j->is_string()) return void(out.name = j->get<std::string>());
    ObjectReader r(fault, *j, parent.Path(key));
    r.String("name", out.name, true);
    r.Vector3("position", out.position);
    r.Finish();
}

IconInfo ReadIcon(const Json& j, const std::string& path, Fault& fault) {
    IconInfo icon;
    ObjectReader r(fault, j, path);
    r.String("Name", icon.Name);
    r.String("sprite", icon.sprite);
    ReadStringList(r, "spriteAnimation", icon.spriteAnimation, fault);
    r.Float("animatedFramesPerSecond", icon.animatedFramesPerSecond);
    // The type and frequency have no default to fall back on, as pay and draw tables depend on
    // them; the names, sprites and multipliers are optional.
    r.Enum("iconType", icon.iconType, true);
    r.Enum("frequency", icon.frequency, true);
    r.Float("xTwo", icon.xTwo);
    r.Float("xThree", icon.xThree);
    r.Float("xFour", icon.xFour);
    r.Float("xFive", icon.xFive);
    r.Finish();
    // Range checks make sense only for a record read in full. They come after Finish(), and r.Fail
    // still works there because it needs only the path.
    if (!fault.Ok()) return icon;
    if (icon.animatedFramesPerSecond < 0) r.Fail("animatedFramesPerSecond", "must not be negative");
    const std::pair<const char*, float> pays[] = {
        {"xTwo", icon.xTwo}, {"xThree", icon.xThree}, {"xFour", icon.xFour}, {"xFive", icon.xFive}};
    // The loop doesn't stop at a bad multiplier, but the fault keeps the first: with xTwo and
    // xFive both out of range, xTwo is reported. Zero is allowed here for any symbol; CheckSymbols
    // later refuses it for runs of three or more of paying symbols.
    for (const auto& [key, value] : pays)
        if (value < 0 || value > kMaxMultiplier)
            r.Fail(key, fmt::format("must lie between 0 and {}, found {}", kMaxMultiplier, value));
    return icon;
}

AudioInfo ReadAudio(const Json& j, const std::string& path, Fault& fault) {
    AudioInfo audio;
    ObjectReader r(fault, j, path);
    r.String("clipName", audio.clipName);
    r.Float("audioVolume", audio.audioVolume);
    r.String("audioClip", audio.audioClip);
    r.Finish();
    // The fault is tested first so that the message describes a volume that was really read.
    if (fault.Ok() && (audio.audioVolume < 0 || audio.audioVolume > 1))
        r.Fail("audioVolume", fmt::format("must lie between 0 and 1, found {}", audio.audioVolume));
    return audio;
}

LineInfo ReadLine(const Json& j, const std::string& path, Fault& fault) {
    LineInfo line;
    ObjectReader r(fault, j, path);
    if (const Json* rows = r.Find("LineNumbers", true)) {
        // The five rows form an object of their own with its own reader, so a misspelt reel name
        // is refused by n.Finish(), separately from the line's other fields. Each reel must be
        // given, since a payline crosses them all.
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
    // Derived from the row names just read, never from the file: a "lineNumbers" key in the JSON
    // differs in case from "LineNumbers" and is refused as unknown.
    line.lineNumbers = LineFacePositions(line.LineNumbers);
    return line;
}

void ReadLines(ObjectReader& parent, LinesInfo& lines, Fault& fault) {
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
    // Checked here with a message because Paylines::Add silently ignores lines beyond
    // kMaxPaylines, which would leave configured lines that never pay.
    if (n < 1 || n > kMaxPaylines)
        r.Fail("lineInfo", fmt::format("needs 1 to {} paylines, found {}", kMaxPaylines, n));
}

ButtonInfo ReadButton(const Json& j, const std::string& path, Fault& fault) {
    ButtonInfo button;
    ObjectReader r(fault, j, path);
    ReadObjectInfo(r, "sprite", button.sprite, fault);
    r.String("buttonUp", button.buttonUp);
    r.String("buttonDown", button.buttonDown);
    // Required, as CheckMachine later compares the function of the buttons at two fixed positions.
    r.Enum("functionType", button.functionType, true);
    r.Finish();
    return button;
}

DisplayInfo ReadDisplay(const Json& j, const std::string& path, Fault& fault) {
    DisplayInfo display;
    ObjectReader r(fault, j, path);
    ReadObjectInfo(r, "textObject", display.textObject, fault);
    r.Enum("functionType", display.functionType, true);
    r.Finish();
    return display;
}

void ReadBonus(ObjectReader& parent, BonusInfo& bonus, Fault& fault) {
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
        // Each chest entry gets its own reader and Finish(), so an unknown key is reported with
        // the chest's index, as in "bonusInfo.bonusItemInfo[4]".
        ObjectReader c(fault, e, path);
        ReadObjectInfo(c, "object", item.object, fault);
        c.Float("valueOpacity", item.valueOpacity);
        c.Finish();
        bonus.bonusItemInfo.push_back(item);
    });
    // The prizes are required while the chest objects above are not: the number of prizes decides
    // how many chests there are.
    ReadFloatList(r, "winningAmounts", true, bonus.winningAmounts, fault);
    ReadStringList(r, "fadeObjects", bonus.fadeObjects, fault);
    r.Finish();
    if (!fault.Ok()) return;
    const size_t chests = bonus.winningAmounts.size();
    // A trigger grants up to five picks; with fewer chests the game could never end.
    if (chests < size_t(kMaxPicks))
        return void(r.Fail("winningAmounts", fmt::format("needs at least {} prizes (one per "
                                                         "chest, up to {} picks), found {}",
                                                         kMaxPicks, kMaxPicks, chests)));
    // Unlike the multipliers of long runs, a prize of 0 is accepted. The path is built by hand
    // because the fault belongs to an entry, not to the key.
    for (size_t i = 0; i < chests; ++i)
        if (bonus.winningAmounts[i] < 0 || bonus.winningAmounts[i] > kMaxMultiplier)
            return void(fault.Set(fmt::format("{}[{}]", r.Path("winningAmounts"), i),
                                  "must lie between 0 and 1e+06"));
    // The chest objects may be left out altogether, but a list that is given must match the prizes
    // one to one: 12 prizes with 10 objects are refused.
    if (!bonus.bonusItemInfo.empty() && bonus.bonusItemInfo.size() != chests)
        r.Fail("bonusItemInfo", fmt::format("has {} chests but winningAmounts has {} prizes",
                                            bonus.bonusItemInfo.size(), chests));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] Machine checks
// ---------------------------------------------------------------------------------------------

void CheckSymbols(const MachineConfig& m, Fault& fault) {
    // The size test has to come first, because `expect` below indexes the list at fixed positions
    // without a bounds check.
    const int n = static_cast<int>(m.iconInfo.size());
    if (n < kMinSymbolCount || n > kMaxSymbols)
        return void(fault.Set("iconInfo", fmt::format("needs {} to {} symbols (the scatter at index "
                                                      "8, the bonus symbol at 9 and a never-drawn "
                                                      "last one), found {}",
                                                      kMinSymbolCount, kMaxSymbols, n)));
    // Compares one fixed position with the type it must hold and names both in the message. If
    // both positions are wrong, the scatter's fault is the one kept, as it is checked first.
    auto expect = [&](int index, IconType type, const char* role) {
        if (m.iconInfo[index].iconType != type)
            fault.Set(fmt::format("iconInfo[{}].iconType", index),
                      fmt::format("must be \"{}\" ({}), found \"{}\"", EnumName(type), role,
                                  EnumName(m.iconInfo[index].iconType)));
    };
    expect(kScatterSymbolIndex, IconType::Scatter, "the scatter symbol sits at index 8");
    expect(kBonusSymbolIndex, IconType::Bonus, "the bonus symbol sits at index 9");
    // A run of three to five always pays its multiplier; a zero would make a "winning" line
    // worth nothing (the cascade machine would explode its symbols and never refill).
    for (int s = 0; s + 1 < n && fault.Ok(); ++s) {
        // The loop ends one short of the list, since DrawTable never draws the last symbol: with
        // 12 symbols it checks 0 to 10, and entry 11 may have zero multipliers.
        const IconInfo& icon = m.iconInfo[s];
        // PayTable::FromIcons lets only normal and wild symbols pay for a run, so the multipliers
        // of scatter and bonus symbols are free to be zero.
        if (icon.iconType != IconType::Normal && icon.iconType != IconType::Wild) continue;
        // xTwo is left out on purpose: zero there is a valid setting meaning that a run of two
        // doesn't pay, and PayTable::FromIcons treats it so.
        const std::pair<const char*, float> pays[] = {
            {"xThree", icon.xThree}, {"xFour", icon.xFour}, {"xFive", icon.xFive}};
        for (const auto& [key, value] : pays)
            if (!(value > 0))
                fault.Set(fmt::format("iconInfo[{}].{}", s, key),
                          "must be above 0: a run of 3 to 5 of a paying symbol always wins");
    }
}

void CheckMachine(const MachineConfig& m, Fault& fault) {
    // Runs first and ends the checks on a fault.
    CheckSymbols(m, fault);
    if (!fault.Ok()) return;

    // The number of steps is settled before maxBet is tested, because it sets the upper bound of
    // that index.
    const int steps = static_cast<int>(m.betAmounts.size());
    if (steps < 1 || steps > kMaxBetSteps)
        return void(fault.Set("betAmounts", fmt::format("needs 1 to {} bet steps, found {}",
                                                        kMaxBetSteps, steps)));
    // The comparison is negated so that anything not truly above 0 fails, zero and negative
    // amounts alike.
    for (int i = 0; i < steps; ++i)
        if (!(m.betAmounts[i] > 0) || m.betAmounts[i] > kMaxBetAmount)
            return void(fault.Set(fmt::format("betAmounts[{}]", i),
                                  fmt::format("must lie above 0 and up to {}, found {}",
                                              kMaxBetAmount, m.betAmounts[i])));
    // An index into betAmounts, not an amount: with five bet steps it may be 0 to 4.
    if (m.maxBet < 0 || m.maxBet >= steps)
        return void(fault.Set("maxBet", fmt::format("must index betAmounts (0 to {}), found {}",
                                                    steps - 1, m.maxBet)));

    // Does nothing once a fault is set, so the calls below can stand in a row and the first bad
    // field is the one reported. `why` is put straight after the upper bound, hence the leading
    // space in the texts passed in.
    auto range = [&](const char* key, double value, double lo, double hi, const char* why) {
        if (fault.Ok() && !(value >= lo && value <= hi))
            fault.Set(key, fmt::format("must lie between {} and {}{}, found {}", lo, hi, why, value));
    };
    range("iconsPerReel", m.iconsPerReel, kMinIconsPerReel, 100,
          " (the three carried-over cells must stay out of the window)");
    range("iconsPerReelDifference", m.iconsPerReelDifference, 0, 20, "");
    range("iconSize", m.iconSize, 0.01, 5, "");
    range("spinSpeed", m.spinSpeed, 1, 1000, " (the reels must reach their stop)");
    range("reboundAmount", m.reboundAmount, 0, 5, "");
    range("reboundSpeed", m.reboundSpeed, 1, 50, " (the reels must return from the overshoot)");
    if (!fault.Ok()) return;

    // Sounds are played by index 1 to 7; the free-spin award plays entry 2 unchecked.
    if (!m.audioInfo.empty() && m.audioInfo.size() < size_t(kMachineSoundCount))
        return void(fault.Set("audioInfo", fmt::format("needs entries 0 to {} when sounds are "
                                                       "given, found {}",
                                                       kMachineSoundCount - 1, m.audioInfo.size())));
    // The buttons may be left out altogether; the fixed positions matter only when a list is
    // given.
    if (!m.buttonInfo.empty()) {
        // Compares with <= because an index needs one entry more than its value: a button at index
        // 9 takes at least ten buttons. This also keeps the indexing in `expect` within the list.
        if (m.buttonInfo.size() <= size_t(kCollectBonusButtonIndex))
            return void(fault.Set("buttonInfo", fmt::format("needs the double-up button at index "
                                                            "8 and the collect-bonus button at 9, "
                                                            "found {} buttons",
                                                            m.buttonInfo.size())));
        auto expect = [&](int index, ButtonFunction type) {
            if (fault.Ok() && m.buttonInfo[index].functionType != type)
                fault.Set(fmt::format("buttonInfo[{}].functionType", index),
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

MachineConfigResult ParseMachineConfig(std::string_view text, std::string_view fileName) {
    // The fault views `fileName`, which lives for the whole call; the result gets its own copy of
    // the message.
    Fault fault{fileName, {}};
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::parse_error& e) {
        fault.Set("(document)", fmt::format("is not valid JSON (byte {})", e.byte));
        return {std::nullopt, fault.message};
    } catch (const Json::exception&) {
        fault.Set("(document)", "is not valid JSON (a number out of range)");
        return {std::nullopt, fault.message};
    }

    MachineConfig m;
    // The empty path makes top-level fields appear under their bare names. `doc` has to stay alive
    // and unchanged while `r` and its nested readers are in use.
    ObjectReader r(fault, doc, "");
    r.String("name", m.name);
    // Optional fields keep the defaults of MachineConfig when absent, and those defaults go
    // through CheckMachine like values from the file. The order of the reads decides which of
    // several faults is reported.
    r.Enum("payoutOrder", m.payoutOrder);
    r.Int("iconsPerReel", m.iconsPerReel);
    r.Int("iconsPerReelDifference", m.iconsPerReelDifference);
    r.Float("iconSize", m.iconSize);
    r.Float("spinSpeed", m.spinSpeed);
    r.Int("reboundAmount", m.reboundAmount);
    r.Int("reboundSpeed", m.reboundSpeed);
    r.Int("maxBet", m.maxBet, true);
    ReadFloatList(r, "betAmounts", true, m.betAmounts, fault);
    // Entries are appended in file order, which matters because the symbol's index is its
    // identity: the scatter and bonus symbols are recognised by position in CheckSymbols.
    r.Array("iconInfo", true, [&](const Json& j, const std::string& path) {
        m.iconInfo.push_back(ReadIcon(j, path, fault));
    });
    r.Array("audioInfo", false, [&](const Json& j, const std::string& path) {
        m.audioInfo.push_back(ReadAudio(j, path, fault));
    });
    ReadLines(r, m.linesInfo, fault);
    r.Array("buttonInfo", false, [&](const Json& j, const std::string& path) {
        m.buttonInfo.push_back(ReadButton(j, path, fault));
    });
    r.Array("displayInfo", false, [&](const Json& j, const std::string& path) {
        m.displayInfo.push_back(ReadDisplay(j, path, fault));
    });
    ReadBonus(r, m.bonusInfo, fault);
    // Comes after the nested records, since "linesInfo" and "bonusInfo" are marked as known only
    // when their readers ask for them.
    r.Finish();
    // The cross-field checks need every record complete; after a fault, lists may be short and
    // fields may hold defaults.
    if (fault.Ok()) CheckMachine(m, fault);

    // A partly filled config never leaves this function: callers get either a config with an empty
    // message or a message with no config.
    if (!fault.Ok()) return {std::nullopt, fault.message};
    return {std::move(m), {}};
}

MachineConfigResult LoadMachineConfig(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code ec;
    // The overload with an error code reports failures without throwing, so a missing path, a
    // directory and a failed query all end in this message.
    if (!std::filesystem::is_regular_file(file, ec))
        return {std::nullopt, fmt::format("{}: (file): does not exist or is not a file", name)};
    // Binary mode keeps line endings as they are, so the byte position in a parse error matches
    // the file on disk.
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, fmt::format("{}: (file): cannot be read", name)};
    std::ostringstream text;
    // An empty file yields an empty text, which the parser then refuses as invalid JSON.
    text << in.rdbuf();
    if (in.bad()) return {std::nullopt, fmt::format("{}: (file): cannot be read", name)};
    return ParseMachineConfig(text.str(), name);
}

}  // namespace sundral
