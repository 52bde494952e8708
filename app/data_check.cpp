// The check of the game's data: a table of the data files with the loader of each, the die
// material files found below their folder, and the files of the data folders no loader reads.
// Pictures and sounds are looked up through a resource cache of its own on the folders given,
// so a path is found (with or without its extension) exactly as the game finds it.
#include "app/data_check.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

#include <fmt/format.h>

#include "app/local_services.h"
#include "app/services_setup.h"
#include "bonus/cards/blackjack_table_file.h"
#include "bonus/cards/card_atlas_file.h"
#include "bonus/dice/app_demo.h"
#include "bonus/dice/dice.h"
#include "bonus/dice/dice_rules.h"
#include "bonus/horserace/horse_race_data.h"
#include "bonus/memory/memory_data.h"
#include "bonus/wheel/wheel_setup.h"
#include "core/data_reader.h"
#include "core/engine.h"
#include "core/resources.h"
#include "flow/lobby_config.h"
#include "services/service_settings.h"
#include "slot/cascade/cascade_scene.h"
#include "slot/main/plumtide_scene.h"
#include "slot/rules/cascade_config.h"
#include "slot/rules/machine_config.h"
#include "tools/services/services_data.h"

namespace sundral {

namespace {

namespace fs = std::filesystem;

// the folders whose every .json file some loader reads
constexpr std::string_view kDataFolders[] = {"config", "services"};

// Runs every data file through the loader the game itself uses and gathers the faults as lines of
// text. Run walks a table that pairs each asset path with a check; Read fetches the text, the
// check parses it, and whatever the parsed data names is then looked up through Picture, Sound or
// a callback given to the loader. Faults end up in result_, either as a loader's finished line
// through Problem or built from file, pointer and message by Note. The engine made here supplies
// asset lookup and the resource cache, so it has to outlive every check.
class DataCheck {
public:
    DataCheck(const std::vector<fs::path>& roots, const SceneRegistry& scenes)
        : engine_(EngineConfig{.logToStderr = false, .seed = 0, .assetRoots = roots}),
          resources_(engine_.Module<Resources>()),
          scenes_(scenes),
          roots_(roots) {}

    // Meant for one call per object: the result is moved out at the end. A file that cannot be
    // read or parsed adds its problem and the loop goes on, so one bad file does not hide the
    // faults of the next.
    DataCheckResult Run() {
        using Check = void (DataCheck::*)(const std::string& shown, const std::string& text);
        // A new data file needs a row here with its check. Without one, a .json file lying
        // directly in one of kDataFolders is reported as read by nothing.
        const std::pair<std::string_view, Check> files[] = {
            {kPlumtideMachineFile, &DataCheck::ReelMachine},
            {kCascadeMachineFile, &DataCheck::CascadeMachine},
            {kWheelSetupFile, &DataCheck::Wheel},
            {kMemoryConfigFile, &DataCheck::Memory},
            {cards::kCardAtlasFile, &DataCheck::CardAtlas},
            {cards::kTableFile, &DataCheck::CardTable},
            {kLobbyConfigFile, &DataCheck::Lobby},
            {kHorseRaceConfigFile, &DataCheck::HorseRace},
            {kBuiltInSettingsFile, &DataCheck::ServiceSettingsFile},
            {kLocalServicesDataFile, &DataCheck::ServicesAnswers},
        };
        std::set<std::string, std::less<>> read;
        for (const auto& [assetPath, check] : files) {
            // Entered before reading, so a listed file that fails to load is not reported a second
            // time as a stray.
            read.emplace(assetPath);
            const std::string shown = Shown(assetPath);
            // Read has already noted why there is no text, so the check is simply skipped.
            if (const auto text = Read(assetPath, shown)) (this->*check)(shown, *text);
        }
        DieMaterials();
        // Both sides are asset paths relative to a root, which is what makes the comparison with
        // the table's paths work. The search is not recursive, so files in deeper folders are not
        // looked at.
        for (const std::string& stray : FilesBelow(kDataFolders))
            if (!read.contains(stray)) {
                ++result_.filesChecked;
                Note(Shown(stray), "", "no part of the game reads this file");
            }
        return std::move(result_);
    }

private:
    // ---- files -----------------------------------------------------------------------------

    // The file of an asset path as a problem names it: where the game finds it, else below the
    // first folder.
    std::string Shown(std::string_view assetPath) const {
        if (const auto file = engine_.ResolveAsset(assetPath)) return file->generic_string();
        // front() must not be called on an empty list, hence the bare asset path when no roots
        // were given.
        return roots_.empty() ? std::string(assetPath) : (roots_.front() / assetPath).generic_string();
    }

    // The text of a data file, or nothing with its problem noted.
    std::optional<std::string> Read(std::string_view assetPath, const std::string& shown) {
        // Counted before the lookup, so a missing, oversized or unreadable file still counts as
        // checked.
        ++result_.filesChecked;
        const auto file = engine_.ResolveAsset(assetPath);
        if (!file) {
            Note(shown, "", "the file is missing");
            return std::nullopt;
        }
        std::error_code ec;
        const auto size = fs::file_size(*file, ec);
        // On failure file_size returns the largest value its type holds, so ec is tested first;
        // otherwise a file whose size cannot be told would be reported as too large. Such a file
        // goes on to the open below.
        if (!ec && size > kMaxDataFileBytes) {
            Note(shown, "", fmt::format("is larger than {} bytes ({} bytes)", kMaxDataFileBytes, size));
            return std::nullopt;
        }
        std::ifstream in(*file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A failed open shows up here, since it leaves the fail bit set on the stream. An empty
        // file does not: inserting nothing marks only the output stream, so an empty string is
        // returned and the loader judges it.
        if (!in || in.bad()) {
            Note(shown, "", "cannot be read");
            return std::nullopt;
        }
        return text.str();
    }

    // The asset paths of the .json files below these folders of every root, sorted.
    std::set<std::string> FilesBelow(std::span<const std::string_view> folders, bool recursive = false) const {
        // A set, so a file present below two roots is listed once. With config/x.json in both, the
        // single entry is later resolved to the copy the game would find.
        std::set<std::string> found;
        for (const fs::path& root : roots_)
            for (const std::string_view folder : folders) {
                std::error_code ec;
                // A root need not hold every folder. The error_code overloads keep a missing or
                // unreadable folder from throwing.
                if (!fs::is_directory(root / folder, ec)) continue;
                const auto add = [&](const fs::directory_entry& entry) {
                    // The extension is compared exactly, so a file ending in .JSON is passed over.
                    if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
                        found.insert(fs::relative(entry.path(), root, ec).generic_string());
                };
                if (recursive)
                    for (const auto& entry : fs::recursive_directory_iterator(root / folder, ec)) add(entry);
                else
                    for (const auto& entry : fs::directory_iterator(root / folder, ec)) add(entry);
            }
        return found;
    }

    // ---- problems --------------------------------------------------------------------------

    void Problem(std::string line) { result_.problems.push_back(std::move(line)); }
    // An empty pointer stands for the whole document and is written as "/": the file
    // a/config/x.json with "the file is missing" becomes "a/config/x.json:/: the file is missing".
    void Note(std::string_view shown, std::string_view pointer, std::string_view what) {
        Problem(fmt::format("{}:{}: {}", shown, pointer.empty() ? "/" : pointer, what));
    }

    // What the game draws and plays: a picture loads when the game can size it, a sound when the
    // game can read its format.
    bool PictureLoads(std::string_view path) {
        // An empty path counts as a picture that does not load, whereas Picture below lets an
        // empty path pass as no picture named.
        const auto texture = path.empty() ? nullptr : resources_.LoadTexture(path);
        return texture && texture->width > 0 && texture->height > 0;
    }
    void Picture(const std::string& shown, const std::string& pointer, std::string_view path) {
        if (path.empty()) return;
        // Two questions, so that the message tells a missing file from one that is there but gives
        // no width or height.
        if (!resources_.LoadTexture(path))
            Note(shown, pointer, fmt::format("the picture \"{}\" is missing", path));
        else if (!PictureLoads(path))
            Note(shown, pointer, fmt::format("the picture \"{}\" does not load (no size can be read from it)", path));
    }
    void Sound(const std::string& shown, const std::string& pointer, std::string_view path) {
        if (path.empty()) return;
        const auto clip = resources_.LoadAudioClip(path);
        // No clip at all means the file was not found; a clip without a positive frequency was
        // found, but its format could not be read.
        if (!clip)
            Note(shown, pointer, fmt::format("the sound \"{}\" is missing", path));
        else if (clip->frequency <= 0)
            Note(shown, pointer, fmt::format("the sound \"{}\" is not a WAV or OGG file the game can play", path));
    }

    // ---- the files' checks -----------------------------------------------------------------

    // What both slot machines' files name: symbol pictures and frames, sounds, the line box, the
    // buttons' looks.
    void SlotMachineNames(const std::string& shown, const SlotMachineData& data, const std::vector<ButtonInfo>& buttons) {
        for (size_t i = 0; i < data.iconInfo.size(); ++i) {
            const std::string at = JsonPointer("/iconInfo", i);
            Picture(shown, JsonPointer(at, "sprite"), data.iconInfo[i].sprite);
            const auto& frames = data.iconInfo[i].spriteAnimation;
            for (size_t f = 0; f < frames.size(); ++f)
                Picture(shown, JsonPointer(JsonPointer(at, "spriteAnimation"), f), frames[f]);
        }
        for (size_t i = 0; i < data.audioInfo.size(); ++i)
            Sound(shown, JsonPointer(JsonPointer("/audioInfo", i), "audioClip"), data.audioInfo[i].audioClip);
        Picture(shown, "/linesInfo/lineBlock", data.linesInfo.lineBlock);
        for (size_t i = 0; i < buttons.size(); ++i) {
            const std::string at = JsonPointer("/buttonInfo", i);
            Picture(shown, JsonPointer(at, "buttonUp"), buttons[i].buttonUp);
            Picture(shown, JsonPointer(at, "buttonDown"), buttons[i].buttonDown);
        }
    }

    void ReelMachine(const std::string& shown, const std::string& text) {
        const MachineConfigResult machine = ParseMachineConfig(text, shown);
        // Without a parsed machine there are no names to look up, so the loader's fault is the
        // only problem this file gives.
        if (!machine) return Problem(machine.error);
        SlotMachineNames(shown, *machine, machine->buttonInfo);
    }

    void CascadeMachine(const std::string& shown, const std::string& text) {
        const CascadeConfigResult machine = ParseCascadeConfig(text, shown);
        if (!machine) return Problem(machine.error);
        // the scene refuses a symbol size its drop cannot place
        if (const auto fault = DropLayoutFault(*machine)) Note(shown, "/iconSize", *fault);
        SlotMachineNames(shown, *machine, machine->buttonInfo);
    }

    void Wheel(const std::string& shown, const std::string& text) {
        // The loader is told only whether the icon's file can be found. Whether the picture can
        // also be sized is left to the Picture calls after parsing.
        const auto iconExists = [&](std::string_view icon) { return engine_.ResolveAsset(icon).has_value(); };
        const SpinWheelSetupResult wheel = ParseSpinWheelSetup(text, shown, iconExists);
        if (!wheel.setup) return Problem(wheel.error);
        for (size_t i = 0; i < wheel.setup->rewarItem.size(); ++i)
            Picture(shown, JsonPointer(JsonPointer("/rewarItem", i), "rewardSprite"), wheel.setup->rewarItem[i].icon);
    }

    void Memory(const std::string& shown, const std::string& text) {
        // the memory game's own question: the picture is there and can be sized
        const PictureCheck pictureLoads = [&](std::string_view path) {
            const auto file = engine_.ResolveAsset(path);
            return file && Resources::ReadImageSize(*file).has_value();
        };
        // The loader receives the picture test itself, so a bad picture comes back as its error
        // and no Picture calls follow.
        const MemoryConfigResult memory = ParseMemoryConfig(text, shown, pictureLoads);
        if (!memory) Problem(memory.error);
    }

    void CardAtlas(const std::string& shown, const std::string& text) {
        // as the double-up table loads it: a missing texture is the file's fault
        const auto loadTexture = [&](std::string_view path) -> std::shared_ptr<Texture> {
            // Resolved first, so a path without a file yields null and the atlas reader can report
            // it as a fault of this file.
            return engine_.ResolveAsset(path) ? resources_.LoadTexture(path) : nullptr;
        };
        const cards::CardAtlasResult atlas = cards::ReadCardAtlasData(text, shown, loadTexture);
        if (!atlas.data) Problem(atlas.error);
    }

    void CardTable(const std::string& shown, const std::string& text) {
        const cards::BlackjackTableResult read = cards::ReadBlackjackTable(text, shown);
        if (!read.table) return Problem(read.error);
        const cards::BlackjackTable& table = *read.table;
        // The table's fields are flat, while the file groups the sounds under "sounds"; the
        // pointers follow the file. Fields left empty are skipped by Picture and Sound.
        Picture(shown, "/table", table.table);
        Picture(shown, "/frame", table.frame);
        Sound(shown, "/sounds/music", table.music);
        Sound(shown, "/sounds/win", table.winSound);
        Sound(shown, "/sounds/lose", table.loseSound);
        Sound(shown, "/sounds/deal", table.dealSound);
        for (size_t i = 0; i < table.buttons.size(); ++i) {
            const std::string at = JsonPointer("/buttons", i);
            Picture(shown, JsonPointer(at, "look"), table.buttons[i].look);
            Picture(shown, JsonPointer(at, "pressedLook"), table.buttons[i].pressedLook);
        }
    }

    void Lobby(const std::string& shown, const std::string& text) {
        // One fault serves both steps: whichever of parsing and reading fails leaves its message
        // here, and reading is not tried when parsing failed.
        DataFault fault{shown};
        const auto doc = ParseDataText(text, fault);
        const auto lobby = doc ? ReadLobbyConfig(*doc, fault) : std::nullopt;
        if (!lobby) return Problem(fault.message);
        // the lobby's own check, against the game's scene list
        const auto sceneRegistered = [&](std::string_view name) { return scenes_.Find(name) != nullptr; };
        const auto pictureLoads = [&](std::string_view path) { return PictureLoads(path); };
        // These come back as whole lines already carrying the shown name, so they go to Problem
        // and not through Note.
        for (std::string& problem : CheckLobbyConfig(*lobby, shown, sceneRegistered, pictureLoads))
            Problem(std::move(problem));
    }

    void HorseRace(const std::string& shown, const std::string& text) {
        const HorseRaceConfigResult race = ParseHorseRaceConfig(text, shown);
        if (!race) Problem(race.error);
    }

    // The built-in settings: every setting of a valid form, none missing.
    void ServiceSettingsFile(const std::string& shown, const std::string& text) {
        ServiceSettings settings;
        // The returned value is the fault, so a value here means failure. Applying checks the form
        // of the settings present; completeness is asked separately below.
        if (const auto error = ApplyServiceSettingsJson(settings, text, shown)) return Problem(*error);
        const auto incomplete = ValidateServiceSettings(settings);
        if (!incomplete) return;
        // read whole, so the settings it lacks are the keys it does not name
        const Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
        bool named = false;
        // Lists every absent key: with two missing, two problems are noted and the general message
        // in incomplete is not used.
        for (const std::string_view key : ServiceSettingKeys())
            if (!doc.contains(key)) {
                Note(shown, JsonPointer("", key), "is missing (the built-in settings give every setting)");
                named = true;
            }
        // All keys are there and the settings are still not accepted, so the validator's own
        // message is the one to show.
        if (!named) Note(shown, "", *incomplete);
    }

    void ServicesAnswers(const std::string& shown, const std::string& text) {
        std::string error;
        if (!services::ParseServicesData(text, shown, error)) Problem(error);
    }

    // Every die material file, and the one the dice are thrown with.
    void DieMaterials() {
        const std::string folder = std::string(kDieMaterialFolder) + "Materials";
        // The view points into the string above, which must stay alive while the folders are
        // searched. The folder name is joined as plain text, with no separator added.
        const std::string_view folders[] = {folder};
        for (const std::string& assetPath : FilesBelow(folders, /*recursive=*/true)) {
            const std::string shown = Shown(assetPath);
            const auto text = Read(assetPath, shown);
            if (!text) continue;
            DataFault fault{shown};
            const auto doc = ParseDataText(*text, fault);
            const auto material = doc ? ReadDieMaterial(*doc, fault) : std::nullopt;
            if (!material) {
                Problem(fault.message);
                // Goes on to the next material, so each faulty file gets its own problem.
                continue;
            }
            Picture(shown, "/mainTexture", material->mainTexture);
        }
        const std::vector<std::string> paths = MaterialPaths(kDieMaterialName);
        for (const std::string& path : paths)
            if (engine_.ResolveAsset(std::string(kDieMaterialFolder) + path + ".json")) return;
        // The loop above counted only files that exist, so the missing one is added here.
        ++result_.filesChecked;
        Note(Shown(std::string(kDieMaterialFolder) + paths.front() + ".json"), "",
             fmt::format("the file is missing (the dice are thrown with the material \"{}\")", kDieMaterialName));
    }

    // Declared before resources_, which refers to a module inside it; members are built in this
    // order, so swapping them would use the engine before it exists. scenes_ belongs to the caller
    // and must outlive the check.
    Engine engine_;
    Resources& resources_;
    const SceneRegistry& scenes_;
    std::vector<fs::path> roots_;
    DataCheckResult result_;
};

}  // namespace

DataCheckResult CheckGameData(const std::vector<fs::path>& roots, const SceneRegistry& scenes) {
    return DataCheck(roots, scenes).Run();
}

std::string DataCheckReport(const DataCheckResult& result) {
    std::string out;
    for (const std::string& problem : result.problems) out += problem + "\n";
    const size_t errors = result.problems.size();
    // Singular and plural are chosen separately for each number: one file with two problems ends
    // in "1 file checked, 2 errors", twelve files without any in "12 files checked, 0 errors".
    out += fmt::format("{} file{} checked, {} error{}\n", result.filesChecked, result.filesChecked == 1 ? "" : "s",
                       errors, errors == 1 ? "" : "s");
    return out;
}

}  // namespace sundral
