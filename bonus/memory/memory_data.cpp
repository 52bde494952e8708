// Reading and checking the memory game's pictures and values.
#include "bonus/memory/memory_data.h"

#include <fmt/format.h>

#include "core/data_reader.h"

namespace sundral {

namespace {

// Shared by both entry points once the text is parsed. The checks run from shape to content, and
// those after Finish run only while no fault is set, so the first one found is the one reported.
MemoryConfigResult Read(const Json& doc, DataFault& fault, const PictureCheck& pictureLoads) {
    MemoryConfigResult result;
    MemoryConfig& config = result.config;
    if (!doc.is_object()) {
        fault.Set("", "must be an object with \"cards\" and \"value\", found " + DescribeJson(doc));
    } else {
        ObjectReader r(fault, doc);
        r.StringList("cards", config.cards, true);
        r.IntList("value", config.value, true);
        r.Finish();
        if (fault.Ok() && config.cards.empty())
            r.Fail("cards", "has no picture; a game needs 1 to " + std::to_string(kMaxMemoryKinds) + " kinds");
        // Ten kinds could leave two of each open, 20 cards, without a triple; the 21st turn would
        // then find Logic's record full.
        if (fault.Ok() && int(config.cards.size()) > kMaxMemoryKinds)
            r.Fail("cards", fmt::format("has {} pictures; at most {} kinds fit (the 20 open cards of a game)",
                                        config.cards.size(), kMaxMemoryKinds));
        // Both lists are indexed by kind, here and in the deal and the prize list, so their
        // lengths must agree.
        if (fault.Ok() && config.value.size() != config.cards.size())
            r.Fail("value", fmt::format("has {} values for {} pictures; every picture needs its value",
                                        config.value.size(), config.cards.size()));
        // Stops at the first picture that fails. An empty pictureLoads counts as a failure, so
        // leaving out the check refuses the file.
        for (size_t i = 0; i < config.cards.size() && fault.Ok(); ++i)
            if (!pictureLoads || !pictureLoads(config.cards[i]))
                fault.Set(JsonPointer(r.Path("cards"), i), "picture \"" + config.cards[i] + "\" does not load");
    }
    // A refused file gives back an empty config, never a half-read one.
    if (!fault.Ok()) {
        result.config = {};
        result.error = fault.message;
    }
    return result;
}

}  // namespace

// fileName only labels the fault messages; nothing is opened here.
MemoryConfigResult ParseMemoryConfig(std::string_view text, std::string_view fileName, const PictureCheck& pictureLoads) {
    DataFault fault{std::string(fileName)};
    auto doc = ParseDataText(text, fault);
    if (!doc) return {.config = {}, .error = fault.message};
    return Read(*doc, fault, pictureLoads);
}

MemoryConfigResult LoadMemoryConfig(const std::filesystem::path& file, const PictureCheck& pictureLoads) {
    DataFault fault{file.string()};
    auto doc = LoadDataFile(file, fault);
    if (!doc) return {.config = {}, .error = fault.message};
    return Read(*doc, fault, pictureLoads);
}

}  // namespace sundral
