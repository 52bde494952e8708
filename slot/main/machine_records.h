// The pick-a-chest bonus records as the scene "Plumtide" holds them: the chests, the props and
// the scene script on every chest. The records both machines share are in slot/shared.
#pragma once

#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/object.h"
#include "slot/shared/scene_records.h"

namespace sundral {

class Camera;
class SpriteRenderer;

namespace machine {

// One chest of the pick bonus.
struct BonusItemInfo {
    // sprite display, collider, tag "Item" and a BonusObjectValue
    Ref<GameObject> object;
    // opacity of the chest's value label, 0 to 1
    float valueOpacity = 1;
};

// The pick-a-chest bonus props.
struct BonusInfo {
    // carries the clip "ShowBonusWord"
    Ref<GameObject> bonusText;
    // carries the clips "BonusStart" and "BonusEnd" and the bonus music's audio player
    Ref<GameObject> bonusBackground;
    // the bonus HUD, shown only during the pick game
    Ref<GameObject> bonusInfoParent;
    // picks left
    Ref<TextMesh> bonusAmountText;
    Ref<Camera> bonusCamera;
    std::vector<BonusItemInfo> bonusItemInfo;
    // one prize multiplier of the bet per line per chest, in chest order before shuffling
    std::vector<float> winningAmounts;
    // faded out while the pick game runs and back in afterwards
    std::vector<Ref<SpriteRenderer>> fadeObjects;
};

// The scene script on every chest.
class BonusObjectValue : public Behaviour {
public:
    // coins in this chest for the current pick game
    float Value = 0;
    // draw the value label
    bool displayValue = false;

    std::string_view ClassName() const override { return "BonusObjectValue"; }
};

}  // namespace machine
}  // namespace sundral
