// Number displays shared by both slot machines (see displays.h).
#include "slot/shared/displays.h"

#include "core/number_text.h"
#include "core/particles.h"
#include "core/scene.h"
#include "core/text_mesh.h"
#include "profile/user_data.h"

namespace sundral::machine {

// Resolves a machine's display table to text labels, formats their numbers and switches the coin
// shower. An entry whose label is not found stays in the result with an empty textObject, which
// UpdateDisplays skips.
std::vector<DisplayInfo> FindDisplays(Scene& scene, std::span<const sundral::DisplayInfo> table) {
    std::vector<DisplayInfo> displays;
    for (const sundral::DisplayInfo& d : table) {
        DisplayInfo info;
        if (!d.textObject.name.empty())
            if (GameObject* o = scene.FindIncludingInactive(d.textObject.name)) info.textObject = o->GetComponent<TextMesh>();
        info.functionType = d.functionType;
        displays.push_back(info);
    }
    return displays;
}

std::string LineCountText(int lineCount) { return std::to_string(lineCount); }

std::string BetAmountText(float betPerLine) { return FloatText(betPerLine); }

std::string TotalBetText(int lineCount, float betPerLine) { return FloatText(float(lineCount) * betPerLine); }

std::string TotalWinText(float totalPayout) { return totalPayout == 0 ? std::string() : FloatText(totalPayout); }

void FollowCountUp(ParticleSystem& shower, const UserData& profile) {
    const bool counting = profile.fluxCoins != profile.coins;
    // Play is called only when the shower is not already playing, so a count-up over many frames
    // does not restart it. Nothing here stops the system: its emission is switched off once both
    // balances are equal.
    if (counting && !shower.isPlaying()) shower.Play();
    shower.settings.emissionEnabled = counting;
}

}  // namespace sundral::machine
