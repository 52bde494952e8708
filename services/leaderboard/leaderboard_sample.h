// `LeaderBoardSample`, the screen of the scene "LeaderBoardSampleScene": the first visit asks for
// a name and checks that it is free, later visits post the balance under the stored name at once;
// then the board shows with the player's position. An immediate-mode GUI laid out in a
// native_width × native_height (350 × 584) space scaled to the window.
//
// The name is cleaned once ("/" and "|" removed) before it is checked, and the name that was
// checked is the one posted, stored and shown. A name empty once cleaned, or made only of dots,
// is refused before any request ("Please choose another name").
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/enum_names.h"
#include "core/gui_style.h"
#include "profile/carriers.h"
#include "services/leaderboard/leaderboard_client.h"

namespace sundral {

struct Texture;

class LeaderBoardSample : public Behaviour {
public:
    enum class gameState { waiting = 0, running = 1, enterscore = 2, leaderboard = 3 };

    LeaderBoardSample();
    ~LeaderBoardSample() override;

    // the name being entered, or the stored one
    std::string playerName;
    int totalScore = 0;
    // the name checked is taken
    bool exist = false;
    // a save waits for its name check
    bool isButtonSave = false;
    // the balance handed over by the slot machine
    std::unique_ptr<Score> score;
    gameState gs = gameState::waiting;
    // the layout space the GUI is drawn in, scaled to the window
    float native_width = 350;
    float native_height = 584;
    std::shared_ptr<Texture> backGroundImage;
    Ref<LeaderBoardClient> dl;
    LeaderBoardClient::Score currentScore;
    std::vector<LeaderBoardClient::Score> scoreList;
    // the screen's look; set by the scene builder
    GUISkin skin;

    // the most board rows shown
    static constexpr size_t kShownRows = 18;

    void Awake() override;
    void Start() override;
    void Update(float deltaTime) override;
    void OnGUI() override;

    // The name row's "Save Score".
    virtual void SaveScore();
    // "X" and the back key.
    virtual void Close();

    // The name on its way: checked, then posted under exactly this text; empty when none.
    const std::string& checkedName() const { return checkedName_; }
    // The last "Save Score" was refused for the name's form.
    bool nameRefused() const { return nameRefused_; }

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "LeaderBoardSample"; }

private:
    void EnterScoreRows();
    void PositionRows();
    void BoardRows();
    // a row of rank or position, name and score in the screen's column widths
    void ScoreRow(const std::string& rank, const std::string& name, const std::string& score, const GUIStyle& style);

    std::string checkedName_;
    bool nameRefused_ = false;
};

template <>
struct EnumNames<LeaderBoardSample::gameState> {
    static constexpr std::pair<LeaderBoardSample::gameState, std::string_view> entries[] = {
        {LeaderBoardSample::gameState::waiting, "waiting"},
        {LeaderBoardSample::gameState::running, "running"},
        {LeaderBoardSample::gameState::enterscore, "enterscore"},
        {LeaderBoardSample::gameState::leaderboard, "leaderboard"},
    };
};

// The texts the screen shows.
namespace leaderboard_text {
inline constexpr std::string_view kTotalScore = "Total Score: ";
inline constexpr std::string_view kNoConnection = "Please check internet connection";
inline constexpr std::string_view kYourName = "Your Name: ";
inline constexpr std::string_view kSaveScore = "Save Score";
inline constexpr std::string_view kNameTaken = "Player name alredy exist";
inline constexpr std::string_view kChooseAnother = "Please choose another name";
inline constexpr std::string_view kYourPosition = "Your position";
inline constexpr std::string_view kLoading = "(loading...)";
inline constexpr std::string_view kNoPublicCode = "You forgot to set the publicCode variable";
inline constexpr std::string_view kNoPrivateCode = "You forgot to set the privateCode variable";
}  // namespace leaderboard_text

}  // namespace sundral
