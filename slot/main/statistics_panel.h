// The statistics panel of "Plumtide", opened from the settings panel: the player's play
// statistics (profile/play_statistics.h) for this session and over the profile's life side by
// side, and the lifetime reset behind a question.
#pragma once

#include <string>
#include <vector>

#include "core/behaviour.h"

namespace sundral {

class UIText;
class UiKit;
struct PlayCounts;

class StatisticsPanel : public Behaviour {
public:
    Ref<GameObject> panel;
    Ref<GameObject> resetQuestion;
    // one row's two value texts, in the order of Rows()
    struct RowTexts {
        Ref<UIText> session, lifetime;
    };
    std::vector<RowTexts> rows;

    void Open();
    void Close();
    // RESET LIFETIME asks; YES resets, NO keeps.
    void AskReset();
    void ConfirmReset();
    void KeepLifetime();

    // The rows' captions and how each shows a count.
    struct Row {
        const char* caption;
        std::string (*show)(const PlayCounts& counts, bool lifetime);
    };
    static const std::vector<Row>& Rows();

    // Writes the counts into the texts (each frame while the panel shows).
    void Refresh();
    void Update(float deltaTime) override;
    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "StatisticsPanel"; }
};

// The panel's contents on `back` and the reset question's on `questionBack`, wired to `panel`.
void BuildStatisticsPanel(UiKit& kit, StatisticsPanel& panel, GameObject& back, GameObject& questionBack);

}  // namespace sundral
