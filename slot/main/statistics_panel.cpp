// The statistics panel (see statistics_panel.h): its rows, their texts, the reset question.
#include "slot/main/statistics_panel.h"

#include <cstdio>

#include "core/date_time.h"
#include "core/engine.h"
#include "core/ui.h"
#include "core/ui_kit.h"
#include "profile/play_statistics.h"

namespace sundral {

namespace {

std::string Count(int64_t n) { return std::to_string(n); }

// The enum value is the index into the prizes, so the order of PrizeGame and of that array must
// stay in step.
std::string Prize(const PlayCounts& c, PrizeGame game) { return WholeCoinsText(c.prizes[size_t(game)]); }

// The first paid spin: its time of day for the session, its date for the lifetime.
std::string FirstPlayed(const PlayCounts& c, bool lifetime) {
    // Zero means no paid spin has been counted yet, so a dash is shown instead of the date the
    // clock starts from.
    if (c.firstPlayed == 0) return "\u2014";
    // The moment is kept in UTC and shown in local time, so the day can differ: 23:30 UTC reads as
    // 01:30 on the next day two hours further east.
    const CivilTime t = ToLocalTime({c.firstPlayed, DateTimeKind::Utc}).ToCivil();
    char text[32];
    if (lifetime)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", t.year, t.month, t.day);
    else
        std::snprintf(text, sizeof text, "%02d:%02d", t.hour, t.minute);
    return text;
}

// The 18 rows end at 98 + 18 * 28 = 602, just above the buttons at 612. A 19th row would reach 630
// and run into them, so adding one means changing the height or moving the buttons.
constexpr float kRowHeight = 28;
constexpr float kFirstRow = 98;

}  // namespace

// The position in this table ties everything together: BuildStatisticsPanel makes one pair of
// texts per entry in this order, and Refresh fills pair i with entry i. Captions also go into the
// names of the built objects, so keep them distinct.
const std::vector<StatisticsPanel::Row>& StatisticsPanel::Rows() {
    // Built once, on the first call. The lambdas capture nothing, which lets them convert to the
    // plain function pointer in Row; a row that needs more must get it from the counts or the
    // lifetime flag.
    static const std::vector<Row> rows{
        {"SPINS PAID", [](const PlayCounts& c, bool) { return Count(c.spinsPaid); }},
        {"FREE SPINS", [](const PlayCounts& c, bool) { return Count(c.freeSpins); }},
        {"COINS BET", [](const PlayCounts& c, bool) { return WholeCoinsText(c.bet); }},
        {"COINS WON", [](const PlayCounts& c, bool) { return WholeCoinsText(c.won); }},
        {"PICK BONUS PRIZES", [](const PlayCounts& c, bool) { return Prize(c, PrizeGame::Pick); }},
        {"WHEEL PRIZES", [](const PlayCounts& c, bool) { return Prize(c, PrizeGame::Wheel); }},
        {"MEMORY PRIZES", [](const PlayCounts& c, bool) { return Prize(c, PrizeGame::Memory); }},
        {"DICE PRIZES", [](const PlayCounts& c, bool) { return Prize(c, PrizeGame::Dice); }},
        {"HORSE RACE PRIZES", [](const PlayCounts& c, bool) { return Prize(c, PrizeGame::HorseRace); }},
        {"DOUBLE-UPS PLAYED", [](const PlayCounts& c, bool) { return Count(c.doubleUps); }},
        {"DOUBLE-UPS WON/LOST",
         [](const PlayCounts& c, bool) { return Count(c.doubleUpsWon) + " / " + Count(c.doubleUpsLost); }},
        {"DOUBLE-UP NET", [](const PlayCounts& c, bool) { return WholeCoinsText(c.doubleUpNet); }},
        {"GRANTS", [](const PlayCounts& c, bool) { return WholeCoinsText(c.granted); }},
        {"RETURN SEEN", [](const PlayCounts& c, bool) { return ReturnText(c); }},
        {"BIGGEST WIN", [](const PlayCounts& c, bool) { return WholeCoinsText(c.biggestWin); }},
        {"FREE-SPIN SERIES", [](const PlayCounts& c, bool) { return Count(c.seriesHit); }},
        {"BONUS GAMES", [](const PlayCounts& c, bool) { return Count(c.bonusHit); }},
        {"FIRST PLAYED", FirstPlayed},
    };
    return rows;
}

void StatisticsPanel::Open() {
    // The texts are filled before the panel shows, so it does not appear with empty or old values.
    Refresh();
    if (panel) panel->SetActive(true);
}

void StatisticsPanel::Close() {
    // An unanswered question goes away with the panel and counts as a no: nothing is reset.
    if (resetQuestion) resetQuestion->SetActive(false);
    if (panel) panel->SetActive(false);
}

void StatisticsPanel::AskReset() {
    if (resetQuestion) resetQuestion->SetActive(true);
}

// Resets without asking again, so it belongs behind the question only. The refresh at the end
// shows the cleared lifetime column at once.
void StatisticsPanel::ConfirmReset() {
    StatisticsOf(engine()).ResetLifetime();
    if (resetQuestion) resetQuestion->SetActive(false);
    Refresh();
}

void StatisticsPanel::KeepLifetime() {
    if (resetQuestion) resetQuestion->SetActive(false);
}

void StatisticsPanel::Refresh() {
    const PlayStatistics& statistics = StatisticsOf(engine());
    const std::vector<Row>& all = Rows();
    // Stops at the shorter of the two lists: before the panel is built there are no texts and
    // nothing is written. A text that no longer exists is skipped by itself, so the other column
    // still updates.
    for (size_t i = 0; i < rows.size() && i < all.size(); ++i) {
        if (UIText* s = rows[i].session.Get()) s->text = all[i].show(statistics.session(), false);
        if (UIText* l = rows[i].lifetime.Get()) l->text = all[i].show(statistics.lifetime(), true);
    }
}

void StatisticsPanel::Update(float) {
    // A hidden panel formats no texts; Open brings them up to date when it is shown again.
    if (panel && panel->IsActiveSelf()) Refresh();
}

// The buttons reach these methods by name, so each string here must match the one given to
// CallByNameOn in BuildStatisticsPanel. The base class's table is passed along to keep its calls
// reachable too.
const CallTable* StatisticsPanel::Calls() const {
    using M = StatisticsPanel;
    static const CallTable table = CallTable::Of<M>(
        {
            {"Open", &M::Open},
            {"Close", &M::Close},
            {"AskReset", &M::AskReset},
            {"ConfirmReset", &M::ConfirmReset},
            {"KeepLifetime", &M::KeepLifetime},
        },
        Behaviour::Calls());
    return &table;
}

void BuildStatisticsPanel(UiKit& kit, StatisticsPanel& panel, GameObject& back, GameObject& questionBack) {
    const Color gold = kit.look().titleColor;
    const TextStyle caption{.size = 14, .alignment = TextAnchor::MiddleLeft};
    const TextStyle value{.size = 15, .color = gold, .alignment = TextAnchor::MiddleRight};
    kit.Text(back, "SessionHeading", {200, 66, 104, 28}, "SESSION", {.size = 13, .alignment = TextAnchor::MiddleRight});
    kit.Text(back, "LifetimeHeading", {308, 66, 104, 28}, "LIFETIME", {.size = 13, .alignment = TextAnchor::MiddleRight});
    // Emptied first, so that after a second build entry i still belongs to row i of the table.
    panel.rows.clear();
    const std::vector<StatisticsPanel::Row>& rows = StatisticsPanel::Rows();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row 3, for example, starts at 98 + 3 * 28 = 182. Even rows get a faint stripe, odd ones
        // none.
        const float y = kFirstRow + float(i) * kRowHeight;
        if (i % 2 == 0) kit.Fill(back, "Stripe " + std::to_string(i), {24, y, 392, kRowHeight}, {1, 1, 1, 0.05f}, 4);
        kit.Text(back, std::string(rows[i].caption) + " Caption", {32, y, 200, kRowHeight}, rows[i].caption, caption);
        StatisticsPanel::RowTexts texts;
        // Both values start empty; the first Refresh writes them.
        texts.session = kit.Text(back, std::string(rows[i].caption) + " Session", {200, y, 104, kRowHeight}, "", value);
        texts.lifetime = kit.Text(back, std::string(rows[i].caption) + " Lifetime", {308, y, 104, kRowHeight}, "", value);
        panel.rows.push_back(texts);
    }
    // This button only opens the question; the reset itself hangs on the YES button below.
    kit.Button(back, "AskReset", {36, 612, 180, 52}, "RESET LIFETIME", CallByNameOn(panel, "AskReset"), 16);
    kit.Button(back, "CloseStatistics", {224, 612, 180, 52}, "CLOSE", CallByNameOn(panel, "Close"));

    kit.Text(questionBack, "Question", {30, 76, 340, 100},
             "All lifetime counts go back\nto zero; this session's stay.",
             {.size = 18, .fontStyle = FontStyle::Normal});
    kit.Button(questionBack, "ConfirmReset", {40, 200, 140, 56}, "YES", CallByNameOn(panel, "ConfirmReset"));
    kit.Button(questionBack, "KeepLifetime", {220, 200, 140, 56}, "NO", CallByNameOn(panel, "KeepLifetime"));
}

}  // namespace sundral
