// The data reader every loader uses: one-line faults with the field as a JSON pointer, unknown
// keys refused, absent optional fields left at their defaults.
#include <gtest/gtest.h>

#include "core/data_reader.h"

namespace sundral {
namespace {

// A small prize list is read through the data reader, and both the records and the exact fault
// text are checked. ReadPrizes parses the text, walks the prizes array with an outer reader and
// fills one Prize per element with a nested reader. Both readers write to the same DataFault,
// whose message is the result, and an empty message means success. The tests of bad input are
// tables that pair a text with the message it must give.
struct Prize {
    std::string label;
    int amount = 0;
    bool jackpot = false;
    Color tint = Color::White();
    std::vector<float> weights;
};

// The callback appends its record whether or not the fields could be read, so rely on the contents
// of out only when the returned message is empty.
std::string ReadPrizes(std::string_view text, std::vector<Prize>& out) {
    DataFault fault{"wheel.json"};
    const auto doc = ParseDataText(text, fault);
    if (!doc) return fault.message;
    ObjectReader r(fault, *doc);
    r.Array("prizes", true, [&](const Json& j, const std::string& path) {
        Prize p;
        // The element's path is handed on so that nested faults are named from the root, as in
        // /prizes/1/amount.
        ObjectReader e(fault, j, path);
        e.String("label", p.label, true);
        e.Int("amount", p.amount, true);
        // Without the final true a field is optional, and an absent one keeps the value from
        // Prize's initialisers.
        e.Bool("jackpot", p.jackpot);
        e.Colour("tint", p.tint);
        e.FloatList("weights", p.weights);
        // Finish has to follow the last field, since a key is unknown only if no read asked for
        // it.
        e.Finish();
        out.push_back(p);
    });
    r.Finish();
    return fault.message;
}

TEST(DataReader, ReadsRecordsAndLeavesAbsentOptionalFieldsAtTheirDefaults) {
    std::vector<Prize> prizes;
    EXPECT_EQ(ReadPrizes(R"({"prizes": [{"label": "x2", "amount": 200, "jackpot": true,
                                         "tint": [1, 0.5, 0, 1], "weights": [1, 2.5]},
                                        {"label": "none", "amount": 0}]})",
                         prizes),
              "");
    ASSERT_EQ(prizes.size(), 2u);
    EXPECT_TRUE(prizes[0].jackpot);
    EXPECT_FLOAT_EQ(prizes[0].tint.g, 0.5f);
    EXPECT_EQ(prizes[0].weights, (std::vector<float>{1, 2.5f}));
    EXPECT_FALSE(prizes[1].jackpot);
    EXPECT_EQ(prizes[1].tint.r, 1.0f);
}

TEST(DataReader, NamesTheFirstFaultByFileAndJsonPointer) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Indexes count from 0, so /prizes/1 is the second record. In a pointer a slash inside a key
    // becomes ~1 and a tilde ~0, which turns a/b~ into a~1b~0. Control characters are written as
    // hex, keeping the message on one line. The cut-off text has 12 bytes, so its fault is at byte
    // 13, just past the end.
    const Case cases[] = {
        {R"({"prizes": [{"label": "a", "amount": 1}, {"label": "b"}]})", "wheel.json:/prizes/1/amount: is missing"},
        {R"({"prizes": [{"label": "a", "amount": 1.5}]})", "wheel.json:/prizes/0/amount: must be a whole number, found 1.5"},
        {R"({"prizes": [{"label": "a", "amount": 1, "amout": 2}]})", "wheel.json:/prizes/0/amout: is not a field of this record"},
        {R"({"prizes": [{"label": "a", "amount": 1, "jackpot": 1}]})", "wheel.json:/prizes/0/jackpot: must be true or false, found 1"},
        {R"({"prizes": [{"label": "a", "amount": 1, "tint": [1, 2, 0, 1]}]})", "wheel.json:/prizes/0/tint/1: must lie between 0 and 1, found 2"},
        {R"({"prizes": [{"label": "a", "amount": 1, "weights": [1, "x"]}]})", "wheel.json:/prizes/0/weights/1: must be a number, found \"x\""},
        {R"({"prizes": [{"label": "a", "amount": 99999999999}]})", "wheel.json:/prizes/0/amount: is out of range"},
        {R"({"prizes": {}})", "wheel.json:/prizes: must be an array, found an object"},
        {R"({"a/b~": 1, "prizes": []})", "wheel.json:/a~1b~0: is not a field of this record"},
        {R"({"a\nb\u007f": 1, "prizes": []})", R"(wheel.json:/a\x0Ab\x7F: is not a field of this record)"},
        {R"([])", "wheel.json:/: must be an object, found an array"},
        {R"({"prizes": [)", "wheel.json:/: is not valid JSON (byte 13)"},
    };
    for (const Case& c : cases) {
        std::vector<Prize> prizes;
        EXPECT_EQ(ReadPrizes(c.text, prizes), c.message) << c.text;
    }
}

TEST(DataReader, RefusesTextsPastItsSizeAndNestingLimits) {
    struct Case {
        std::string what;
        std::string text;
        std::string message;
    };
    // At the limit the text still parses and fails only because its root is an array; one more
    // pair of brackets brings the nesting fault. Blanks alone are not valid JSON either, so the
    // last case also shows that size is checked first.
    const std::string deep(kMaxDataNesting, '[');
    const std::string shut(kMaxDataNesting, ']');
    const Case cases[] = {
        {"nested to the limit", deep + shut, "wheel.json:/: must be an object, found an array"},
        {"nested one deeper", "[" + deep + shut + "]",
         fmt::format("wheel.json:/: nests arrays and objects deeper than {} levels", kMaxDataNesting)},
        {"brackets inside a string do not count", "{\"prizes\": [{\"label\": \"" + deep + deep + "\\\"\", \"amount\": 1}]}", ""},
        {"one byte past the size limit", std::string(kMaxDataFileBytes + 1, ' '),
         fmt::format("wheel.json:/: is larger than {} bytes ({} bytes)", kMaxDataFileBytes, kMaxDataFileBytes + 1)},
    };
    for (const Case& c : cases) {
        std::vector<Prize> prizes;
        EXPECT_EQ(ReadPrizes(c.text, prizes), c.message) << c.what;
    }
}

TEST(DataReader, AMissingFileIsAFaultOfTheWholeDocument) {
    DataFault fault{"gone.json"};
    EXPECT_FALSE(LoadDataFile("/nonexistent/gone.json", fault));
    // The message uses the name given to the fault, not the path that was opened.
    EXPECT_EQ(fault.message, "gone.json:/: cannot be opened");
}

}  // namespace
}  // namespace sundral
