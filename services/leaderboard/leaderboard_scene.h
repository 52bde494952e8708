// The scene "LeaderBoardSampleScene": the client on the object "LeaderBoardClient" (addresses and
// codes from the service settings) and the screen "LeaderBoardSample" with its background and skin.
#pragma once

#include "core/gui_style.h"

namespace sundral {

class Resources;
class Scene;

// The screen's look: font size 13, centred labels, our field, buttons, header and rows.
GUISkin LeaderboardSkin(Resources& resources);

void BuildLeaderBoardScene(Scene& scene);

}  // namespace sundral
