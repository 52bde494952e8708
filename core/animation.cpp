// Keyframe sampling and the clip player.
#include "core/animation.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "core/sprite.h"
#include "core/text_mesh.h"

namespace sundral {

// Samples without wrapping: SampleAt expects a time that WrapTime has already folded into the
// clip. At or outside the end keys the result is that key itself, with its own time; between two
// keys each of the four values is interpolated. With value 0 at 1 s and 10 at 3 s, t = 1.5 gives f
// = 0.25 and the value 2.5. A track without keys yields zeros.
AnimationKey AnimationTrack::Evaluate(float t) const {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front();
    if (t >= keys.back().time) return keys.back();
    // The returns above leave t strictly between the first and last key times, so in ordered keys
    // the search finds a key that is neither the first nor the end, and next - 1 exists too.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    float span = b.time - a.time;
    float f = span > 0 ? (t - a.time) / span : 1.0f;
    AnimationKey out{t, {}};
    for (int i = 0; i < 4; ++i) out.value[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return out;
}

// Reads just the last entry of each list, so keys and events must stay in ascending time. A clip
// with neither has length 0, which WrapTime and EventsPassed treat apart.
float AnimationClip::length() const {
    float end = 0;
    for (const auto& tr : tracks)
        if (!tr.keys.empty()) end = std::max(end, tr.keys.back().time);
    if (!events.empty()) end = std::max(end, events.back().time);
    return end;
}

AnimationClip& AnimationClip::AddEvent(float t, std::string functionName) {
    auto at = std::upper_bound(events.begin(), events.end(), t,
                               [](float v, const AnimationEvent& e) { return v < e.time; });
    events.insert(at, {t, std::move(functionName)});
    return *this;
}

// Property and path together identify a track. The reference points into the vector, so it must be
// used before another track is added.
AnimationTrack& AnimationClip::Track(AnimatedProperty property, std::string_view path) {
    for (auto& tr : tracks)
        if (tr.property == property && tr.path == path) return tr;
    tracks.push_back({std::string(path), property, {}});
    return tracks.back();
}

namespace {
void InsertKey(AnimationTrack& track, AnimationKey key) {
    // A key goes after those of equal time. Two keys at 2 s therefore make a jump: values run
    // towards the first one before 2 s and start from the second at 2 s.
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

// Folds an ever-growing playing time into the clip; negative times count as 0 in each mode. For a
// clip of 2 s, time 5 becomes 1 under Loop, and time 3 becomes 1 under PingPong, on the way back.
// Once and ClampForever both hold the end; Advance tells them apart.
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

// Tracks are applied in list order, and one whose path finds no descendant is skipped while the
// rest still apply.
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
                // One component takes the colour, the first found in this order: an object with
                // both a sprite and a text has just its sprite coloured.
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
        // The clip may be shared with other players, so the new name goes on a copy and the
        // caller's clip keeps its own.
        animationClip = std::make_shared<AnimationClip>(*animationClip);
        animationClip->name = std::string(clipName);
    }
    std::erase_if(clips_, [&](const auto& c) { return c->name == animationClip->name; });
    // The first clip added becomes the default for Play() unless a default was named already.
    if (clip.empty()) clip = animationClip->name;
    clips_.push_back(std::move(animationClip));
}

AnimationClip* Animation::GetClip(std::string_view clipName) const {
    for (const auto& c : clips_)
        if (c->name == clipName) return c.get();
    return nullptr;
}

// An unknown name leaves the current playback as it is. A known one restarts from 0 even when it
// is already playing, and atStart_ leaves events at time 0 to the next Advance.
bool Animation::Play(std::string_view clipName) {
    AnimationClip* c = GetClip(clipName);
    if (!c) return false;
    playing_ = c;
    time_ = 0;
    atStart_ = true;
    c->SampleAt(gameObject(), 0);
    return true;
}

void Animation::Stop() { playing_ = nullptr; }

// Works in unwrapped playing time, so a step across several passes yields an event once for each
// pass. For a 2 s loop with an event at 0.5, going from 1.5 to 4.6 passes it at 2.5 and 4.5. When
// time runs backwards, nothing is passed.
std::vector<std::string> Animation::EventsPassed(const AnimationClip& clip, float from, float to, bool fromStart) {
    std::vector<std::pair<float, const AnimationEvent*>> passed;
    // Leaving out the lower bound keeps an event that falls exactly on a frame's time from being
    // called again by the next step.
    auto within = [&](float at) { return (fromStart ? at >= from : at > from) && at <= to; };
    const float len = clip.length();
    const bool repeats = (clip.wrapMode == WrapMode::Loop || clip.wrapMode == WrapMode::PingPong) && len > 0;
    if (!repeats) {
        for (const AnimationEvent& e : clip.events)
            if (within(e.time)) passed.emplace_back(e.time, &e);
    } else {
        // a pass is one run through the clip (PingPong: there and back, each event met twice)
        const bool pingPong = clip.wrapMode == WrapMode::PingPong;
        const double period = pingPong ? 2.0 * len : double(len);
        // a huge step over a very short clip calls the events of its last passes only
        constexpr double kMostPasses = 1000;
        // Begins at the pass that holds `from`, or later if the limit says so: from 0 to 1000 s of
        // a 0.5 s loop, the last pass is 2000 and counting begins at 1000.
        const double first = std::max(std::floor(double(from) / period), std::floor(double(to) / period) - kMostPasses);
        for (double k = first; k * period <= double(to); k += 1) {
            const float start = float(k * period);
            for (const AnimationEvent& e : clip.events) {
                if (within(start + e.time)) passed.emplace_back(start + e.time, &e);
                // The way back meets an event at its mirrored time: in a 2 s clip, 0.5 comes again
                // at 3.5. Events at 0 or at the very end are left out, since the mirrored time is
                // the next pass's start or the turning point already counted.
                if (pingPong && e.time > 0 && e.time < len && within(float(start + period - e.time)))
                    passed.emplace_back(float(start + period - e.time), &e);
            }
        }
    }
    // PingPong collects out of order: events at 0.5 and 1.5 of a 2 s clip arrive as 0.5, 3.5, 1.5,
    // 2.5. The stable sort keeps events of equal time in clip order.
    std::stable_sort(passed.begin(), passed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (const auto& [at, e] : passed) names.push_back(e->functionName);
    return names;
}

void Animation::Advance(float dt) {
    if (!playing_) return;
    AnimationClip& played = *playing_;
    const float from = time_;
    const bool fromStart = atStart_;
    time_ += dt * speed;
    atStart_ = false;
    float len = played.length();
    // Only Once ends by itself; ClampForever holds its last values and still counts as playing.
    // The sample below is taken before the end is recorded, so the final pose is applied.
    bool ends = played.wrapMode == WrapMode::Once && time_ >= len;
    played.SampleAt(gameObject(), played.WrapTime(time_));
    // Cleared before the event calls, so a called operation sees the clip as ended, and a clip it
    // starts is not wiped out afterwards.
    if (ends) playing_ = nullptr;
    if (played.events.empty()) return;
    // The calls may play another clip, hide this object or destroy it: the names are gathered
    // first, and each call checks that this player still lives.
    const Ref<Animation> self(*this);
    // The list is built once, before the first call, so a Play or Stop made by an event neither
    // alters nor cuts short the remaining names.
    for (const std::string& name : EventsPassed(played, from, time_, fromStart)) {
        if (!self) return;
        gameObject().SendMessage(name);
    }
}

void Animation::Start() {
    // A clip that other code started before this point keeps playing instead of being replaced by
    // the default.
    if (playAutomatically && !playing_) Play();
}

void Animation::LateUpdate() { Advance(time().deltaTime); }

}  // namespace sundral
