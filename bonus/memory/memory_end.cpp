// The end of a game as the player sees it (MemoryScoreInfo) and the way out (LoadLevelButton).
#include <string>

#include "bonus/memory/memory_game.h"
#include "core/audio.h"
#include "core/engine.h"
#include "core/ui.h"

namespace sundral {

const CallTable* MemoryScoreInfo::Calls() const {
    static const CallTable table = CallTable::Of<MemoryScoreInfo>({
        {"GameFinished", &MemoryScoreInfo::GameFinished},
    }, Behaviour::Calls());
    return &table;
}

// Reached by the broadcast from GameEnd, after CheckCards has stored winScore, so the text shows
// the final prize. If no Logic is found, it reads "0 coins".
void MemoryScoreInfo::GameFinished() {
    if (auto* jingle = gameObject().GetComponent<AudioSource>()) jingle->Play();
    if (GameObject* camera = engine().Find(kMemoryCameraName)) logic = camera->GetComponent<Logic>();
    if (GameObject* shown = endtexton.Get()) shown->SetActive(true);
    if (UIText* text = youWinText.Get()) text->text = std::to_string(logic ? logic->winScore : 0) + " coins";
}

const CallTable* LoadLevelButton::Calls() const {
    static const CallTable table = CallTable::Of<LoadLevelButton>({
        {"Back", &LoadLevelButton::Back},
    }, Behaviour::Calls());
    return &table;
}

// An empty LevelName makes the button do nothing. GameEnd fills the carrier without waiting for
// the reveal, so leaving while cards are still turning keeps the prize.
void LoadLevelButton::Back() {
    if (!LevelName.empty()) engine().LoadScene(LevelName);
}

}  // namespace sundral
