// The double-up table's designer data (assets/config/cards_table.json): its pictures, the deck
// plane, the message labels' wording, the stake and dealer texts, the captions, the sounds and
// the buttons. A button whose message the game does not know, or a deck plane of no size, is
// refused with one "FILE:/pointer: message" line. A picture or sound that is missing is not
// refused: the scene draws a plain panel or plays nothing in its place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/math.h"

namespace sundral {
class Engine;
}

namespace sundral::cards {

inline constexpr std::string_view kTableFile = "config/cards_table.json";

// The messages a GameButton may carry.
inline constexpr std::string_view kButtonMessages[] = {"collect", "lose", "red", "black", "pik", "herc", "karon", "tref"};

struct TableText {
    std::string text;
    // retained-UI rectangle, reference pixels of the 480 x 800 canvas
    Rect rect;
    int fontSize = 30;
};

struct TableCaption {
    std::string text;
    Vec2 position;
    // height of a capital, world units
    float size = 0.3f;
};

struct TableButton {
    std::string message;
    // written over the button (empty: none)
    std::string label;
    std::string look;
    std::string pressedLook;
    Vec2 position;
    // world width of the button's picture
    float width = 1;
};

struct BlackjackTable {
    std::string table;
    std::string frame;
    Vec3 deckPlanePosition;
    Vec3 deckPlaneScale{1, 1, 1};
    Vec2 messagePosition;
    std::string playerWinsText;
    std::string dealerWinsText;
    std::string tieText;
    TableText stake;
    TableText winDealerText;
    std::vector<TableCaption> captions;
    std::string music, winSound, loseSound, dealSound;
    std::vector<TableButton> buttons;
};

struct BlackjackTableResult {
    std::optional<BlackjackTable> table;
    std::string error;
};

BlackjackTableResult ReadBlackjackTable(std::string_view text, std::string_view fileName);
BlackjackTableResult LoadBlackjackTable(Engine& engine, std::string_view assetPath = kTableFile);

}  // namespace sundral::cards
