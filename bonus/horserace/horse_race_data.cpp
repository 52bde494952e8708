// Reading and checking the horse race's runners.
#include "bonus/horserace/horse_race_data.h"

#include <cmath>

#include <fmt/format.h>

#include "bonus/horserace/horse_race.h"
#include "core/data_reader.h"

namespace sundral {

namespace {

// Turns runner JSON, from a string or a file, into either a complete config or an error text. Both
// entry points pass the parsed document and their DataFault to Read, which checks each runner's
// fields and then the count. The nested readers share that one fault, so a failure in a single
// runner empties the whole result.
HorseRaceConfigResult Read(const Json& doc, DataFault& fault) {
    HorseRaceConfigResult result;
    if (!doc.is_object()) {
        fault.Set("", "must be an object with \"horses\", found " + DescribeJson(doc));
    } else {
        ObjectReader r(fault, doc);
        r.Array("horses", true, [&](const Json& j, const std::string& path) {
            if (!j.is_object()) return void(fault.Set(path, "must be an object, found " + DescribeJson(j)));
            RunnerInfo runner;
            ObjectReader h(fault, j, path);
            h.String("Name", runner.Name, true);
            h.Colour("MinimapColor", runner.MinimapColor, true);
            h.Float("Velocity", runner.Velocity, true);
            h.Float("Radius", runner.Radius, true);
            h.Finish();
            // Leaves before the range checks, so they judge only fields that were read, and a
            // faulty runner is not added.
            if (!fault.Ok()) return;
            // Infinity is above 0 and would pass the first test, so isfinite refuses it.
            if (!(runner.Velocity > 0) || !std::isfinite(runner.Velocity))
                return void(h.Fail("Velocity", fmt::format("must be above 0, found {}", runner.Velocity)));
            if (!(runner.Radius >= 0) || !std::isfinite(runner.Radius))
                return void(h.Fail("Radius", fmt::format("must be 0 or more, found {}", runner.Radius)));
            result.config.horses.push_back(std::move(runner));
        });
        r.Finish();
        // Refused runners are not in the vector: one bad entry out of six leaves 5, so the count
        // is judged only when nothing failed before.
        if (fault.Ok() && result.config.horses.size() != size_t(kHorseCount))
            r.Fail("horses", fmt::format("has {} runners; the race has {} (Blue, Cyan, Green, Pink, Red, Yellow)",
                                         result.config.horses.size(), kHorseCount));
    }
    if (!fault.Ok()) {
        result.config = {};
        result.error = fault.message;
    }
    return result;
}

}  // namespace

HorseRaceConfigResult ParseHorseRaceConfig(std::string_view text, std::string_view fileName) {
    DataFault fault{std::string(fileName)};
    auto doc = ParseDataText(text, fault);
    if (!doc) return {.config = {}, .error = fault.message};
    return Read(*doc, fault);
}

HorseRaceConfigResult LoadHorseRaceConfig(const std::filesystem::path& file) {
    DataFault fault{file.string()};
    auto doc = LoadDataFile(file, fault);
    if (!doc) return {.config = {}, .error = fault.message};
    return Read(*doc, fault);
}

}  // namespace sundral
