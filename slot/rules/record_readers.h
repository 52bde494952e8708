// The readers of the slot records shared by both machines' loaders (machine_config.cpp,
// cascade_config.cpp): each reads one record or table under its field names and stops at the
// first fault, leaving the "<file>:<JSON pointer>: <fault>" message in `fault`.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data_reader.h"
#include "slot/rules/records.h"

namespace sundral::record_readers {

// An object named either by a plain string or by {"name", "position"}.
void ReadObjectInfo(ObjectReader& parent, std::string_view key, ObjectInfo& out, DataFault& fault);
IconInfo ReadIcon(const Json& j, const std::string& path, DataFault& fault);
AudioInfo ReadAudio(const Json& j, const std::string& path, DataFault& fault);
LineInfo ReadLine(const Json& j, const std::string& path, DataFault& fault);
ButtonInfo ReadButton(const Json& j, const std::string& path, DataFault& fault);
DisplayInfo ReadDisplay(const Json& j, const std::string& path, DataFault& fault);

// "iconInfo" (required), "audioInfo", "linesInfo" (required, 1 to kMaxPaylines lines), and
// "buttonInfo" with "displayInfo".
void ReadSymbols(ObjectReader& r, std::vector<IconInfo>& out, DataFault& fault);
void ReadSounds(ObjectReader& r, std::vector<AudioInfo>& out, DataFault& fault);
void ReadLines(ObjectReader& parent, LinesInfo& lines, DataFault& fault);
void ReadControls(ObjectReader& r, std::vector<ButtonInfo>& buttons, std::vector<DisplayInfo>& displays,
                  DataFault& fault);

// A machine file's entry points around its reader `read(doc, fault)` → Result: the text (or the
// file) parsed, the reader run, and every fault as the result's error.
template <class Result, class Read>
Result ParseMachineText(std::string_view text, std::string_view fileName, Read read) {
    DataFault fault{std::string(fileName), {}};
    const std::optional<Json> doc = ParseDataText(text, fault);
    if (!doc) return {std::nullopt, fault.message};
    return read(*doc, fault);
}

template <class Result, class Read>
Result LoadMachineFile(const std::filesystem::path& file, Read read) {
    const std::string name = file.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {std::nullopt, name + ":/: does not exist or is not a file"};
    DataFault fault{name, {}};
    const std::optional<Json> doc = LoadDataFile(file, fault);
    if (!doc) return {std::nullopt, fault.message};
    return read(*doc, fault);
}

}  // namespace sundral::record_readers
