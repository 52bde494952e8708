// Keyframe sampling and the clip player.
#include "core/animation.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "core/sprite.h"
#include "core/text_mesh.h"

namespace sundral {

AnimationKey AnimationTrack::Evaluate(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    float span = b.time - a.time;
    float f = span > 0 ? (t - a.time) / span : 1.0f;
    AnimationKey out{t, {}};
    for (int i = 0; i < 4; ++i) out.value[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return out;
}

float AnimationClip::length() const {
    float end = 0;
    for (const auto& tr : tracks)
        if (!tr.keys.empty()) end = std::max(end, tr.keys.back().time);
    return end;
}

AnimationTrack& AnimationClip::Track(AnimatedProperty property, std::string_view path) {
    for (auto& tr : tracks)
        if (tr.property == property && tr.path == path) return tr;
    tracks.push_back({std::string(path), property, {}});
    return tracks.back();
}

namespace {
void InsertKey(AnimationTrack& track, AnimationKey key) {
    auto at = std::upper_bound(track.keys.begin(), track.keys.end(), key.time,
                               [](float v, const AnimationKey& k) { return v < k.time; });
    track.keys.insert(at, key);
}
}  // namespace

AnimationClip& AnimationClip::AddKey(AnimatedProperty property, float t, Vec3 value, std::string_view path) {
    InsertKey(Track(property, path), {t, {value.x, value.y, value.z, 0}});
    return *this;
}

AnimationClip& AnimationClip::AddKey(float t, Color value, std::string_view path) {
    InsertKey(Track(AnimatedProperty::Color, path), {t, {value.r, value.g, value.b, value.a}});
    return *this;
}

float AnimationClip::WrapTime(float t) const {
    float len = length();
    if (len <= 0) return 0;
    switch (wrapMode) {
        case WrapMode::Loop: return std::fmod(std::max(t, 0.0f), len);
        case WrapMode::PingPong: {
            float m = std::fmod(std::max(t, 0.0f), 2 * len);
            return m <= len ? m : 2 * len - m;
        }
        default: return std::clamp(t, 0.0f, len);
    }
}

void AnimationClip::SampleAt(GameObject& root, float t) const {
    for (const auto& tr : tracks) {
        GameObject* target = &root;
        if (!tr.path.empty()) {
            Transform* found = root.transform.Find(tr.path);
            if (!found) continue;
            target = &found->gameObject();
        }
        AnimationKey k = tr.Evaluate(t);
        Vec3 v{k.value[0], k.value[1], k.value[2]};
        switch (tr.property) {
            case AnimatedProperty::LocalPosition: target->transform.localPosition = v; break;
            case AnimatedProperty::LocalScale: target->transform.localScale = v; break;
            case AnimatedProperty::LocalEulerAngles: target->transform.SetLocalEulerAngles(v); break;
            case AnimatedProperty::Color: {
                Color c{k.value[0], k.value[1], k.value[2], k.value[3]};
                if (auto* sr = target->GetComponent<SpriteRenderer>())
                    sr->color = c;
                else if (auto* tm = target->GetComponent<TextMesh>())
                    tm->color = c;
                else if (auto* r = target->GetComponent<Renderer>())
                    r->material().color = c;
                break;
            }
        }
    }
}

void Animation::AddClip(std::shared_ptr<AnimationClip> animationClip, std::string_view clipName) {
    if (!animationClip) return;
    if (!clipName.empty() && clipName != animationClip->name) {
        animationClip = std::make_shared<AnimationClip>(*animationClip);
        animationClip->name = std::string(clipName);
    }
    std::erase_if(clips_, [&](const auto& c) { return c->name == animationClip->name; });
    if (clip.empty()) clip = animationClip->name;
    clips_.push_back(std::move(animationClip));
}

AnimationClip* Animation::GetClip(std::string_view clipName) const {
    for (const auto& c : clips_)
        if (c->name == clipName) return c.get();
    return nullptr;
}

bool Animation::Play(std::string_view clipName) {
    AnimationClip* c = GetClip(clipName);
    if (!c) return false;
    playing_ = c;
    time_ = 0;
    c->SampleAt(gameObject(), 0);
    return true;
}

void Animation::Stop() { playing_ = nullptr; }

void Animation::Advance(float dt) {
    if (!playing_) return;
    time_ += dt * speed;
    float len = playing_->length();
    bool ends = playing_->wrapMode == WrapMode::Once && time_ >= len;
    playing_->SampleAt(gameObject(), playing_->WrapTime(time_));
    if (ends) playing_ = nullptr;
}

void Animation::Start() {
    if (playAutomatically && !playing_) Play();
}

void Animation::LateUpdate() { Advance(time().deltaTime); }

}  // namespace sundral
