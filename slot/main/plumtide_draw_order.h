// The draw orders of the scene "Plumtide", back to front: the one table every builder of the
// scene takes its sorting orders from, so no two parts fight over a place.
#pragma once

namespace sundral::plumtide {

// Sorting orders of the world's sprites, lines and 3D texts (the cameras' 2D pass). A part's
// words and highlights sit just above it: `kControl + 2` is a display's number.
enum WorldOrder : int {
    // the slot view's background; the chest game's backdrop (seen by its own camera) too
    kBackground = -10,
    kBonusBackdrop = -10,
    kReelBack = -5,
    kChest = 0,
    kPicksHud = 5,
    // the background's parts above and below the window, drawn over the strips
    kWindowCover = 10,
    kReelFrame = 12,
    kPayline = 14,
    // 15: the machine's highlight squares around winning cells (slot/main/winning_lines.cpp)
    // the paylines' number boxes on the frame's sides, over the lines that start at them; +1
    // their numbers
    kNumberBox = 16,
    // the buttons and number displays; +2 their numbers and captions, the info line and title
    kControl = 20,
    kFreeSpinHud = 22,
    // the boost countdowns and the double-payout indicator; +1 their icons and words
    kBadge = 25,
    kParticles = 30,
    // 40..42: the profile's coin, experience and level displays (profile/user_data_template.cpp)
    // the free-spin, five-of-a-kind, big-win and level-up banners and the bonus word; +1 their
    // words, +2 the bonus word
    kBanner = 60,
};

// Sorting orders of the scene's UI canvases, drawn over the whole world in this order; the
// highest takes a press first.
enum CanvasOrder : int {
    // the AUTO button beside Spin and its status line, under every panel
    kAutoButtonCanvas = 2,
    // the boost panel, and the level-up banner's coin reward
    kBoostCanvas = 10,
    // the offers the spin cycle opens: double payouts, out of coins, the bonus spin
    kOfferCanvas = 11,
    // the controls' panels: quit, rate us, no connection, the pay table, the settings
    kPanelCanvas = 12,
    // the panels of features of our own (autoplay, statistics), over the settings panel they
    // may be opened from; +1 the question of the statistics' reset
    kFeaturePanelCanvas = 13,
};

}  // namespace sundral::plumtide
