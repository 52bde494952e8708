// Reading sundral-services' data file with the game's data reader.
#include "tools/services/services_data.h"

#include "core/data_reader.h"

namespace sundral::services {

namespace {

// A missing route entry returns early and leaves out at its defaults, status 200 with no delay.
// The reader shares the caller's fault, so a bad value found here makes ReadServicesData drop the
// whole document.
void ReadRoute(ObjectReader& routes, std::string_view key, RouteBehaviour& out) {
    const Json* j = routes.Find(key, false);
    if (!j) return;
    ObjectReader r(routes.fault(), *j, routes.Path(key));
    r.Int("status", out.status);
    r.Double("delaySeconds", out.delaySeconds);
    r.Finish();
    if (!r.Ok()) return;
    // Both bounds are inclusive: 599 passes and 600 is a fault. When both fields are out of range,
    // only the status is reported.
    if (out.status < 100 || out.status > 599) r.Fail("status", "must be an HTTP status from 100 to 599");
    else if (out.delaySeconds < 0 || out.delaySeconds > 60) r.Fail("delaySeconds", "must be from 0 to 60");
}

// The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61 there, below 0x20, and
// every accented letter would count as a control character. A tab (0x09) does count.
bool HasControlCharacter(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    return false;
}

}  // namespace

// The board itself must not be in others yet, or it would be refused for sharing codes with
// itself.
std::optional<std::string> CheckBoardCodes(const BoardCodes& board, const std::vector<BoardCodes>& others) {
    if (board.publicCode.empty() || board.privateCode.empty()) return "a board needs a public and a private code";
    if (HasControlCharacter(board.publicCode) || HasControlCharacter(board.privateCode))
        return "a board code holds a control character";
    // Codes reach the server inside a request path, where a slash separates segments.
    if (board.publicCode.find('/') != std::string::npos || board.privateCode.find('/') != std::string::npos)
        return "a board code holds a \"/\"";
    if (board.publicCode == board.privateCode) return "a board's public and private codes are the same";
    for (const BoardCodes& other : others) {
        // Codes are compared crosswise: with a board {p1, s1} known, a new {s1, x} is refused too.
        // A code therefore leads to one board at most, which the server's lookup relies on.
        for (const std::string* mine : {&board.publicCode, &board.privateCode})
            if (*mine == other.publicCode || *mine == other.privateCode) return "two boards share a code";
    }
    return std::nullopt;
}

namespace {

// The whole document; stops at the first fault.
std::optional<ServicesData> ReadServicesData(const Json& doc, DataFault& fault) {
    ServicesData data;
    ObjectReader r(fault, doc);
    if (const Json* ads = r.Find("adSettings", true)) {
        if (!ads->is_object()) {
            r.Fail("adSettings", "must be an object of bundle → answer text");
        } else {
            // Leaves at the first answer that is not a string, so the fault names that bundle.
            for (const auto& [bundle, answer] : ads->items()) {
                std::string body;
                if (!ReadStringValue(answer, JsonPointer(r.Path("adSettings"), bundle), body, fault)) break;
                data.adSettings[bundle] = std::move(body);
            }
        }
    }
    r.String("countryCheck", data.countryCheck, true);
    if (const Json* routes = r.Find("routes", false)) {
        ObjectReader rr(fault, *routes, r.Path("routes"));
        ReadRoute(rr, "adSettings", data.adSettingsRoute);
        ReadRoute(rr, "countryCheck", data.countryCheckRoute);
        ReadRoute(rr, "leaderboard", data.leaderboardRoute);
        rr.Finish();
    }
    r.Array("boards", false, [&](const Json& j, const std::string& path) {
        ObjectReader b(fault, j, path);
        BoardCodes board;
        b.String("publicCode", board.publicCode, true);
        b.String("privateCode", board.privateCode, true);
        b.Finish();
        // A board whose fields failed to read keeps its own fault and skips the check on codes.
        if (!b.Ok()) return;
        // Checked against the boards read so far, so of two entries sharing a code the later one
        // carries the fault.
        if (auto wrong = CheckBoardCodes(board, data.boards)) {
            b.FailHere(*wrong);
            return;
        }
        data.boards.push_back(std::move(board));
    });
    r.Finish();
    // The readers above only record faults; this is where partly filled data is discarded.
    if (!fault.Ok()) return std::nullopt;
    return data;
}

}  // namespace

// fileName only labels the error text; no file is opened. On success error is left as it was.
std::optional<ServicesData> ParseServicesData(std::string_view text, std::string_view fileName, std::string& error) {
    DataFault fault{std::string(fileName)};
    std::optional<ServicesData> data;
    if (auto doc = ParseDataText(text, fault)) data = ReadServicesData(*doc, fault);
    if (!data) error = fault.message;
    return data;
}

// Messages carry the file's name without its directory.
std::optional<ServicesData> LoadServicesData(const std::filesystem::path& file, std::string& error) {
    DataFault fault{file.filename().string()};
    std::optional<ServicesData> data;
    if (auto doc = LoadDataFile(file, fault)) data = ReadServicesData(*doc, fault);
    if (!data) error = fault.message;
    return data;
}

}  // namespace sundral::services
