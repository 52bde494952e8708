// The house ads on the SDL backends: which pointer events belong to an ad (they never reach the
// game's input), shared by the window and the off-screen backend. The painter draws the ads.
#pragma once

#include <memory>
#include <utility>

#include "core/input.h"

namespace sundral {

class HouseAds;

class HouseAdsPointerGate {
public:
    void SetHouseAds(std::shared_ptr<HouseAds> ads) { ads_ = std::move(ads); }
    // True when the event is the ads' to handle: a press an ad takes (HouseAds::PressAt), and the
    // moves and the release that follow it, so the game never sees half a press.
    bool Takes(const InputEvent& event);

private:
    std::shared_ptr<HouseAds> ads_;
    bool pointerHeld_ = false;
    bool touchHeld_ = false;
};

}  // namespace sundral
