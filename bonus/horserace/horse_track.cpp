// The track (its pieces laid edge to edge), the background fitted to the screen, the camera that
// follows the player's horse, and the result decoration.
#include <algorithm>
#include <cmath>

#include "bonus/horserace/horse_race.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "core/ui.h"

namespace sundral {

// Lays the children edge to edge from the first one's place and sums their widths: seven pieces of
// 6 starting at 3 get centres 3, 9 and so on to 39, and a width of 42. With centred sprites the
// edges meet only if the widths are equal. A child without a sprite adds nothing.
void TrackManager::Start() {
    trackWidth = 0;
    Transform& self = transform();
    if (self.childCount() == 0) return;
    Vec2 p = self.GetChild(0).localPosition.xy();
    for (size_t i = 0; i < self.childCount(); ++i) {
        Transform& piece = self.GetChild(i);
        piece.localPosition = {p.x, p.y, 0};
        const auto* sprite = piece.gameObject().GetComponent<SpriteRenderer>();
        const float w = sprite ? sprite->bounds().size().x : 0;
        p.x += w;
        trackWidth += w;
    }
}

// Takes the larger of the two scales, so the picture covers the view both ways, then lines up the
// left edges. With h = 5.12, a 480 × 800 screen and a 20 × 10 picture, s = max(0.307, 1.024) =
// 1.024 and x = cameraX + 10.24 - 3.072.
FitToCamera::Fit FitToCamera::FitFor(float h, float cameraX, float W, float H, float bw, float bh) {
    const float s = std::max((2 * h / H * W) / bw, 2 * h / bh);
    return {s, cameraX + s * bw * 0.5f - h * W / H};
}

void FitToCamera::Awake() {
    Camera* camera = Camera::Main(engine());
    SpriteRenderer* bg = BgSprite.Get();
    if (!camera || !bg || !bg->sprite) return;
    const Vec2 size = bg->sprite->worldSize();
    const Screen& screen = engine().screen;
    // Each of these sizes is a divisor in FitFor or would give a scale of 0.
    if (size.x <= 0 || size.y <= 0 || screen.width <= 0 || screen.height <= 0) return;
    const Vec3 at = camera->transform().position();
    const Fit fit = FitFor(camera->orthographicSize, at.x, float(screen.width), float(screen.height), size.x, size.y);
    transform().localScale = {fit.scale, fit.scale, 1};
    transform().SetPosition({fit.x, at.y, at.z});
}

void CameraFollowHorse::Update(float deltaTime) {
    const sundral::Horse* followed = horse.Get();
    // the step divides by the frame time
    if (!followed || deltaTime <= 0) return;
    Transform& self = transform();
    tmpVec = self.position();
    const float horseX = followed->transform().position().x;
    if (startFollowing) {
        maxSpeedChange = cameraSpeed * 0.3f;
        // Finds the speed that would close the gap in this frame, but changes the current speed by
        // at most 30 %: at speed 2, a wanted 5 gives 2.6. The speed must start above 0, as a limit
        // of 0 would hold it there.
        currentSpeedChange = std::clamp((horseX - tmpVec.x) / deltaTime - cameraSpeed, -maxSpeedChange, maxSpeedChange);
        cameraSpeed += currentSpeedChange;
        tmpVec.x += cameraSpeed * deltaTime;
    } else if (horseX >= tmpVec.x) {
        // Until the horse reaches the view's centre the camera stands still.
        startFollowing = true;
        tmpVec.x = horseX;
    }
    if (!finishLine_) finishLine_ = engine().FindWithTag(kFinishLineTag);
    if (finishLine_) {
        const float finishX = finishLine_->transform.position().x;
        if (tmpVec.x >= finishX) {
            tmpVec.x = finishX;
            // Letting go of the horse ends the following, so the view rests on the finish line
            // while the runner goes on.
            horse.Reset();
        }
    }
    self.SetPosition(tmpVec);
}

void FinishText::Start() {
    game = engine().FindObjectOfType<Game>();
    horse = engine().FindObjectOfType<sundral::Horse>();
    if (!game) {
        log().Info("Prazna");
        return;
    }
    const sundral::Horse* h = horse.Get();
    const std::string line = h ? std::to_string(h->Place) + getOrdinalSuffix(h->Place) + h->Name : std::string();
    for (int i = 0; i < kHorseCount; ++i) {
        GameObject& copy = engine().Instantiate(lineTemplate, transform().position(), transform().rotation(), &gameObject());
        if (Transform* label = copy.transform.Find("Textfinis")) {
            if (auto* text = label->gameObject().GetComponent<UIText>()) text->text = line;
            if (auto* mesh = label->gameObject().GetComponent<TextMesh>()) mesh->text = line;
        }
    }
}

}  // namespace sundral
