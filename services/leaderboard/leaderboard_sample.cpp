// The leaderboard screen: the first frame, the back key, and the GUI pass in its seven steps.
#include "services/leaderboard/leaderboard_sample.h"

#include <fmt/format.h>

#include "core/engine.h"
#include "core/gui.h"
#include "core/input.h"
#include "core/prefs.h"
#include "flow/scene_names.h"
#include "profile/pref_keys.h"
#include "services/leaderboard/board_names.h"

namespace sundral {

namespace {

// Runs the leaderboard screen as a small state machine drawn by an immediate-mode GUI pass. Start,
// which needs the balance carrier made in Awake, either posts at once under a usable stored name
// or stays in `enterscore` and reads the board. SaveScore only starts a name check; a later GUI
// pass sees the client's singleScoreLoaded, then posts and stores a free name and moves to
// `leaderboard`. No answer is delivered by callback: the screen polls the client's fields in every
// pass.
constexpr Color kYellow{1, 0.92f, 0.016f, 1};
// column widths of every row of ranks or positions
constexpr float kRankWidth = 40, kNameWidth = 190, kScoreWidth = 110;
constexpr float kRowHeight = 20;
constexpr Rect kCloseArea{320, 2, 28, 20};

}  // namespace

LeaderBoardSample::LeaderBoardSample() = default;
LeaderBoardSample::~LeaderBoardSample() = default;

const CallTable* LeaderBoardSample::Calls() const {
    static const CallTable table = CallTable::Of<LeaderBoardSample>({
        {"SaveScore", &LeaderBoardSample::SaveScore},
        {"Close", &LeaderBoardSample::Close},
    }, Behaviour::Calls());
    return &table;
}

void LeaderBoardSample::Awake() {
    // This Score is the balance carrier, not a board row; rows are written
    // LeaderBoardClient::Score throughout this class.
    score = std::make_unique<Score>(engine().runState);
    playerName = "";
}

void LeaderBoardSample::Start() {
    // 1. The client, found by its object's name.
    if (GameObject* client = engine().Find("LeaderBoardClient")) dl = client->GetComponent<LeaderBoardClient>();
    if (!dl) log().Error("LEADERBOARD: no LeaderBoardClient in the scene; the screen runs without one");
    gs = gameState::enterscore;

    // A stored name is taken as the cleaned text the board knows; one that would change the
    // request path counts as not stored.
    const Prefs& prefs = *engine().services.prefs;
    std::string stored = prefs.HasKey(prefkeys::kPlayerName) ? prefs.GetString(prefkeys::kPlayerName) : "";
    stored = CleanBoardName(FitBoardNameField(stored));
    LeaderBoardClient* client = dl.Get();
    // True for a missing name too, since "" counts as path-changing. The state then stays
    // `enterscore` and nothing is posted.
    if (IsPathChangingBoardName(stored)) {
        // 2.
        if (client) client->StartSequence(client->GetScores());
        return;
    }
    // 3.
    playerName = stored;
    checkedName_ = stored;
    gs = gameState::leaderboard;
    totalScore = score->getCoins();
    if (client) client->StartSequence(client->AddScoreWithPipe(playerName, totalScore));
}

void LeaderBoardSample::Update(float) {
    if (input().GetKeyDown(Key::Escape)) Close();
}

void LeaderBoardSample::Close() { engine().LoadScene(DefData::mainScene); }

// Starts the name check and returns; EnterScoreRows handles the answer. While isButtonSave is set,
// another press sends no second request, so checkedName_ remains the name the pending answer is
// about.
void LeaderBoardSample::SaveScore() {
    if (playerName.empty()) return;
    const std::string cleaned = CleanBoardName(playerName);
    // The field can hold text and still fail here: "//" cleans to an empty name. The refusal is
    // shown by nameRefused_, and `exist` is cleared so that only one of the two messages appears.
    if (IsPathChangingBoardName(cleaned)) {
        nameRefused_ = true;
        exist = false;
        return;
    }
    nameRefused_ = false;
    LeaderBoardClient* client = dl.Get();
    // Leaving before isButtonSave is set means that no check is left waiting when there is no
    // client.
    if (!client) return;
    if (!isButtonSave) {
        checkedName_ = cleaned;
        playerName = cleaned;
        client->GetSingleScore(cleaned);
    }
    isButtonSave = true;
    if (client->publicCode.empty()) log().Error(std::string(leaderboard_text::kNoPublicCode));
    if (client->privateCode.empty()) log().Error(std::string(leaderboard_text::kNoPrivateCode));
    // An earlier "taken" verdict disappears while the new name is being checked.
    exist = false;
}

// ---- The GUI pass ------------------------------------------------------------------------------

void LeaderBoardSample::OnGUI() {
    Gui& gui = engine().Module<Gui>();
    // Every rectangle and size below is in this virtual space, not in window pixels.
    gui.SetVirtualScreen(native_width, native_height);
    // 1. Font size 13, centred: the skin's.
    gui.SetSkin(&skin);

    // 2.
    if (backGroundImage) gui.DrawTexture({0, 0, native_width, native_height}, backGroundImage);
    gui.layout.BeginArea({0, 0, native_width, native_height});
    gui.layout.BeginVertical();

    // 3.
    totalScore = score->getCoins();
    // Fetched again in each pass, so a new board text shows without any notice from the client;
    // the client's cache keeps this from sorting every time.
    scoreList = dl ? dl->ToListHighToLow() : std::vector<LeaderBoardClient::Score>{};

    // 4. – 6.
    if (gs == gameState::enterscore) EnterScoreRows();
    // Tested after EnterScoreRows, which may have just changed gs to `leaderboard`; the new state
    // then counts in this same pass.
    if (gs == gameState::leaderboard && dl && dl->singleScoreLoaded) PositionRows();
    BoardRows();

    // 7.
    gui.layout.EndVertical();
    gui.layout.EndArea();
    // Opened after the main area has ended, so the button keeps its fixed corner whatever the rows
    // above take up.
    gui.layout.BeginArea(kCloseArea);
    if (gui.layout.Button("X", {kCloseArea.width, kCloseArea.height}, skin.FindStyle("close"))) Close();
    gui.layout.EndArea();
}

void LeaderBoardSample::EnterScoreRows() {
    Gui& gui = engine().Module<Gui>();
    GuiLayout& layout = gui.layout;
    layout.Label(std::string(leaderboard_text::kTotalScore) + std::to_string(totalScore));
    // This is the copy taken from the last finished check, so a failed one replaces the name row
    // from the next pass on.
    if (currentScore.error) {
        layout.Label(leaderboard_text::kNoConnection);
    } else {
        layout.BeginHorizontal();
        layout.Label(leaderboard_text::kYourName);
        // at most the board's 32 characters, never a control character
        playerName = FitBoardNameField(layout.TextField(playerName, {100, 0}, int(kMaxBoardNameLength)));
        layout.Space(40);
        const bool save = layout.Button(leaderboard_text::kSaveScore, {80, 0});
        layout.Space(30);
        layout.EndHorizontal();
        // Saving waits until the row is closed and the field has been read, so it uses the text of
        // this pass and leaves the layout groups balanced.
        if (save && !playerName.empty()) SaveScore();
    }
    if (nameRefused_) layout.Label(leaderboard_text::kChooseAnother);

    // The check's answer, for the name that was checked, whatever the field holds by now.
    if (isButtonSave && dl && dl->singleScoreLoaded) {
        LeaderBoardClient& client = *dl;
        currentScore = client.current;
        // A failed read says nothing about the name, so it neither posts nor marks it taken.
        // Without an error, an empty playerName means that the service sent no entry and the name
        // is free.
        if (!currentScore.error) {
            if (currentScore.playerName.empty()) {
                client.StartSequence(client.AddScoreWithPipe(checkedName_, totalScore));
                // Stored as the post is started, without waiting for its result; the next Start
                // finds the name and posts straight away.
                engine().services.prefs->SetString(prefkeys::kPlayerName, checkedName_);
                playerName = checkedName_;
                gs = gameState::leaderboard;
            } else {
                exist = true;
            }
        }
        // Lowered whatever the outcome, so the answer is handled once and the button can start a
        // new check.
        isButtonSave = false;
    }
    if (exist) {
        layout.BeginHorizontal();
        // the whole row's width, so the message stays on one centred line
        layout.Label(leaderboard_text::kNameTaken, {native_width, 0});
        layout.EndHorizontal();
    }
}

void LeaderBoardSample::PositionRows() {
    Gui& gui = engine().Module<Gui>();
    currentScore = dl->current;
    if (currentScore.error) {
        gui.layout.Label("");
        gui.layout.Label(leaderboard_text::kNoConnection);
        return;
    }
    if (playerName.empty()) return;
    gui.layout.Label(leaderboard_text::kYourPosition);
    gui.SetContentColor(kYellow);
    ScoreRow(std::to_string(currentScore.position), currentScore.playerName, std::to_string(currentScore.score),
             *skin.FindStyle("yourrow"));
    // The content colour stays set on the Gui until changed; without this, later texts would be
    // yellow too.
    gui.SetContentColor(Color::White());
}

void LeaderBoardSample::BoardRows() {
    Gui& gui = engine().Module<Gui>();
    // Waits for the single entry rather than the board text. AddScoreWithPipe raises that flag
    // last, so the board and the player's position appear together.
    if (!dl || !dl->singleScoreLoaded) {
        gui.layout.Label(leaderboard_text::kLoading);
        return;
    }
    gui.SetContentColor(Color::Black());
    ScoreRow("RANK", "NAME", "SCORE", *skin.FindStyle("header"));
    gui.SetContentColor(Color::White());
    const GUIStyle& row = *skin.FindStyle("row");
    // Counted from the sorted order, not taken from entry.position: two entries with 500 points
    // get ranks 1 and 2, in the board's own order.
    int rank = 1;
    for (const LeaderBoardClient::Score& entry : scoreList) {
        if (size_t(rank) > kShownRows) break;
        ScoreRow(std::to_string(rank), entry.playerName, std::to_string(entry.score), row);
        ++rank;
    }
}

void LeaderBoardSample::ScoreRow(const std::string& rank, const std::string& name, const std::string& value,
                                 const GUIStyle& style) {
    Gui& gui = engine().Module<Gui>();
    // 40 + 190 + 110 = 340, which leaves 5 units on either side of the 350-unit screen.
    constexpr float kRowWidth = kRankWidth + kNameWidth + kScoreWidth;
    // One rectangle is reserved for the whole row, so the layout advances once and the three cells
    // are placed by hand inside it.
    Rect r = gui.layout.GetRect("", style, {kRowWidth, kRowHeight});
    // centred in the column
    r.x += (native_width - kRowWidth) / 2;
    gui.Box(r, "", style);
    // the cells draw only their text over the row's back; "RANK" may reach past its 40 units
    GUIStyle cell = style;
    cell.clipping = false;
    // All four states are cleared, or a cell could paint its own back when hovered or focused.
    // `cell` is a copy, so the skin's shared style keeps its look.
    for (GUIStyleState* state : {&cell.normal, &cell.hover, &cell.active, &cell.focused}) {
        state->background = nullptr;
        state->fill = Color::Clear();
        state->outline = Color::Clear();
    }
    gui.Label({r.x, r.y, kRankWidth, r.height}, rank, cell);
    // The cells start 0, 40 and 230 units from the row's left edge; the header uses the same
    // offsets, which keeps the columns aligned.
    gui.Label({r.x + kRankWidth, r.y, kNameWidth, r.height}, name, cell);
    gui.Label({r.x + kRankWidth + kNameWidth, r.y, kScoreWidth, r.height}, value, cell);
}

}  // namespace sundral
