// Reading the double-up table's designer data.
#include "bonus/cards/blackjack_table_file.h"

#include <algorithm>

#include "core/data_reader.h"
#include "core/engine.h"
#include "core/resources.h"

namespace sundral::cards {

namespace {

// Reads a list of four numbers into `out`, which is written only once every check has passed, so a
// refused rectangle leaves the caller's value as it was. x and y may be negative, but [10, 20, 0,
// 40] is refused for its zero width.
void ReadRect(ObjectReader& r, std::string_view key, Rect& out) {
    std::vector<float> v;
    r.FloatList(key, v, true);
    if (!r.Ok()) return;
    if (v.size() != 4) return void(r.Fail(key, "must be [x, y, width, height]"));
    if (v[2] <= 0 || v[3] <= 0) return void(r.Fail(key, "must have a width and a height above 0"));
    out = {v[0], v[1], v[2], v[3]};
}

// `withText` is false for the stake, so its wording is not taken from the file; BuildBlackjack
// starts it at "0". The nested reader reports into the parent's fault, so a failure in here
// refuses the whole table.
void ReadText(ObjectReader& parent, std::string_view key, TableText& out, bool withText) {
    const Json* j = parent.Find(key, true);
    if (!j) return;
    ObjectReader r(parent.fault(), *j, parent.Path(key));
    if (withText) r.String("text", out.text, true);
    ReadRect(r, "rect", out.rect);
    r.Int("fontSize", out.fontSize, true);
    // Both 4 and 400 are accepted. Testing Ok() first keeps the range check away from a size that
    // could not be read.
    if (r.Ok() && (out.fontSize < 4 || out.fontSize > 400)) r.Fail("fontSize", "must lie between 4 and 400");
    r.Finish();
}

}  // namespace

// One fault is shared by the readers of all sections, and `t` is filled as they go. The result
// therefore carries either a complete table or an error message, never a half-read table.
BlackjackTableResult ReadBlackjackTable(std::string_view text, std::string_view fileName) {
    DataFault fault{std::string(fileName)};
    auto doc = ParseDataText(text, fault);
    if (!doc) return {std::nullopt, fault.message};
    BlackjackTable t;
    ObjectReader r(fault, *doc);
    r.String("table", t.table, true);
    r.String("frame", t.frame, true);

    if (const Json* j = r.Find("deckPlane", true)) {
        ObjectReader d(fault, *j, r.Path("deckPlane"));
        d.Vector3("position", t.deckPlanePosition, true);
        d.Vector3("scale", t.deckPlaneScale, true);
        if (d.Ok() && (t.deckPlaneScale.x <= 0 || t.deckPlaneScale.y <= 0 || t.deckPlaneScale.z <= 0))
            d.Fail("scale", "must be above 0 on every axis (the dealt cards take it)");
        d.Finish();
    }
    if (const Json* j = r.Find("messages", true)) {
        ObjectReader m(fault, *j, r.Path("messages"));
        m.Vector2("position", t.messagePosition, true);
        m.String("MessagePlayerWins", t.playerWinsText, true);
        m.String("MessageDealerWins", t.dealerWinsText, true);
        m.String("MessageTie", t.tieText, true);
        m.Finish();
    }
    ReadText(r, "stake", t.stake, false);
    ReadText(r, "winDealerText", t.winDealerText, true);
    r.Array("captions", false, [&](const Json& j, const std::string& pointer) {
        ObjectReader c(fault, j, pointer);
        TableCaption caption;
        c.String("text", caption.text, true);
        c.Vector2("position", caption.position, true);
        c.Float("size", caption.size, true);
        if (c.Ok() && caption.size <= 0) c.Fail("size", "must be above 0");
        c.Finish();
        // The caption is added even if one of its fields was refused; that does no harm, as the
        // shared fault then makes the whole table be dropped at the end.
        t.captions.push_back(std::move(caption));
    });
    if (const Json* j = r.Find("sounds", true)) {
        ObjectReader s(fault, *j, r.Path("sounds"));
        s.String("music", t.music, true);
        s.String("win", t.winSound, true);
        s.String("lose", t.loseSound, true);
        s.String("deal", t.dealSound, true);
        s.Finish();
    }
    r.Array("buttons", true, [&](const Json& j, const std::string& pointer) {
        ObjectReader b(fault, j, pointer);
        TableButton button;
        b.String("message", button.message, true);
        // The comparison is exact, so "Red" is refused where "red" passes. The accepted words are
        // spelled out again in the error text, which has to be kept in step with kButtonMessages.
        if (b.Ok() && std::find(std::begin(kButtonMessages), std::end(kButtonMessages), button.message) ==
                          std::end(kButtonMessages))
            b.Fail("message", "\"" + button.message +
                                  "\" is not a message of the table (collect, lose, red, black, pik, herc, karon, tref)");
        // The label and the pressed look are optional: BuildButton makes no label object for an
        // empty label and sets no pressed picture for an empty path.
        b.String("label", button.label);
        b.String("look", button.look, true);
        b.String("pressedLook", button.pressedLook);
        b.Vector2("position", button.position, true);
        b.Float("width", button.width, true);
        if (b.Ok() && button.width <= 0) b.Fail("width", "must be above 0");
        b.Finish();
        t.buttons.push_back(std::move(button));
    });
    r.Finish();
    if (!fault.Ok()) return {std::nullopt, fault.message};
    return {std::move(t), {}};
}

BlackjackTableResult LoadBlackjackTable(Engine& engine, std::string_view assetPath) {
    // Errors name the bare file: "config/cards_table.json" has its last slash at index 6, so the
    // name starts at 7. Without a slash, npos + 1 wraps to 0 and the whole path is kept.
    const std::string fileName(assetPath.substr(assetPath.find_last_of('/') + 1));
    auto text = engine.Module<Resources>().LoadText(assetPath);
    if (!text) return {std::nullopt, fileName + ": the file cannot be read"};
    return ReadBlackjackTable(*text, fileName);
}

}  // namespace sundral::cards
