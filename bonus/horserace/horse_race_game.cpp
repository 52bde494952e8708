// Game: the pick, the start, the finish order and the payout, the result rows and the closing
// message, the progress strip and the way back to the slot machine.
#include <algorithm>
#include <string>

#include "bonus/horserace/horse_race.h"
#include "core/audio.h"
#include "core/engine.h"
#include "core/gui.h"
#include "core/number_text.h"
#include "core/ui.h"
#include "flow/scene_names.h"

namespace sundral {

const CallTable* Game::Calls() const {
    static const CallTable table = CallTable::Of<Game>({
        {"ButtonHorseBlue", &Game::ButtonHorseBlue},
        {"ButtonHorseCyan", &Game::ButtonHorseCyan},
        {"ButtonHorseGreen", &Game::ButtonHorseGreen},
        {"ButtonHorsePink", &Game::ButtonHorsePink},
        {"ButtonHorseRed", &Game::ButtonHorseRed},
        {"ButtonHorseYellow", &Game::ButtonHorseYellow},
        {"endtext", &Game::endtext},
        {"Back", &Game::Back},
    }, Behaviour::Calls());
    return &table;
}

float& Game::PlayerCredits() { return engine().runState.Get<HorseRaceValues>().PlayerCredits; }

void Game::Awake() {
    if (!betScore) betScore = std::make_unique<BetScore>(engine().runState);
}

void Game::Start() {
    PlayerCredits() = 1000;
    if (betScore->shared().isBetGame) {
        PlayerCredits() = betScore->getCoins();
    }
}

int Game::CheckMiltiplier(int place) { return PlaceMultiplier(place, betScore->shared().isBetGame); }

void Game::StartRace(int i) {
    if (i < 0 || i >= kHorseCount) return;
    if (AudioSource* a = StartRaceAudio.Get()) a->Play();
    if (GameObject* runners = Horse.Get()) runners->SetActive(true);
    if (AudioSource* a = HorsesNoiseAudio.Get()) a->Play();
    IsStarted = true;
    if (CameraFollowHorse* follower = CameraFollowerScript.Get()) follower->horse = HorsesInfo[size_t(i)].HorseScripts;
    playerHorse = HorsesInfo[size_t(i)].HorseScripts;
    if (GameObject* pick = ButtonHorseOff.Get()) pick->SetActive(false);
}

void Game::GivePlace(sundral::Horse& horse) {
    horse.Place = tmp;
    tmp += 1;
    // The payout is settled before the rows are written, so the row of the player's payout
    // never shows 0 for a horse that has just won.
    if (playerHorse == &horse) {
        PlayerWins = PlayerCredits() * float(CheckMiltiplier(horse.Place));
        if (AudioSource* a = EndRaceAudio.Get()) a->Play();
        if (AudioSource* a = HorsesNoiseAudio.Get()) a->Stop();
        betScore->setCoins(PlayerWins);
        betScore->tempCoins = PlayerWins;
        // the closing message shows the settled payout, whenever its row is written
        if (UIText* amount = youWinAmount.Get()) amount->text = FloatText(PlayerWins) + " COINS ";
        log().Info("HORSERACE: the player's horse " + horse.Name + " came " + std::to_string(horse.Place) +
                   getOrdinalSuffix(horse.Place) + " and wins " + FloatText(PlayerWins));
    }
    if (GameObject* results = TextOn.Get()) results->SetActive(true);
    StartSequence(endtext());
}

void Game::Update(float) {
    for (HorseInfo& info : HorsesInfo) {
        sundral::Horse* horse = info.HorseScripts.Get();
        if (horse && horse->TrackCompletionPercentage() >= 1 && horse->Place == kUnplaced) GivePlace(*horse);
    }
}

Sequence Game::endtext() {
    // stable, so horses without a place keep their order and a replay is exact
    std::stable_sort(HorsesInfo.begin(), HorsesInfo.end(), [](const HorseInfo& a, const HorseInfo& b) {
        const int pa = a.HorseScripts ? a.HorseScripts->Place : kUnplaced;
        const int pb = b.HorseScripts ? b.HorseScripts->Place : kUnplaced;
        return pa < pb;
    });
    // by index: a later run may sort the array again while this one waits
    for (size_t i = 0; i < HorsesInfo.size(); ++i) {
        const sundral::Horse* horse = HorsesInfo[i].HorseScripts.Get();
        if (!horse || horse->Place == kUnplaced) continue;
        const int place = horse->Place;
        const bool players = playerHorse == horse;
        const std::string line = std::to_string(place) + getOrdinalSuffix(place) + " " + horse->Name;
        if (place >= 1 && place <= kHorseCount)
            if (UIText* row = FinishText[size_t(place - 1)].Get()) row->text = players ? "<color=lime>" + line + "</color>" : line;
        if (players)
            if (UIText* row = FinishText[kHorseCount].Get()) row->text = FloatText(PlayerWins) + " COINS ";
        if (tmp == kHorseCount) {
            co_await Wait(3.0f);
            if (GameObject* results = TextOn.Get()) results->SetActive(false);
            if (GameObject* message = youWinText.Get()) message->SetActive(true);
            if (GameObject* collect = buttoncollect.Get()) collect->SetActive(true);
        }
    }
}

void Game::Back() {
    // The collect button comes 3 s after the fifth finish: a player's horse still running then
    // is the last, and its place pays like any other.
    sundral::Horse* player = playerHorse.Get();
    if (player && player->Place == kUnplaced && tmp == kHorseCount) GivePlace(*player);
    engine().LoadScene(DefData::mainScene);
}

void Game::OnGUI() {
    Gui& gui = engine().Module<Gui>();
    const Screen& screen = engine().screen;
    gui.SetMatrix(GuiMatrix::Scale(float(screen.width) / native_width, float(screen.height) / native_height));
    if (!IsStarted) return;
    gui.BeginGroup({2, 2, native_width - 4, native_height * 0.075f}, "", MinimapBox);
    int row = 0;
    for (const HorseInfo& info : HorsesInfo) {
        const sundral::Horse* horse = info.HorseScripts.Get();
        if (!horse) continue;
        const MinimapSquare square = MinimapSquareAt(horse->TrackCompletionPercentage(), kHorseCount);
        const Color color = gui.color(), background = gui.backgroundColor(), content = gui.contentColor();
        gui.SetColor(horse->MinimapColor);
        gui.SetBackgroundColor(horse->MinimapColor);
        gui.SetContentColor(horse->MinimapColor);
        gui.Box({square.x, MinimapRowY(row, kHorseCount), square.side, square.side}, "", MinimapItem);
        gui.SetColor(color);
        gui.SetBackgroundColor(background);
        gui.SetContentColor(content);
        ++row;
    }
    gui.EndGroup();
}

}  // namespace sundral
