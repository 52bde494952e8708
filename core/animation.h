// Animation clips and the clip player. A clip is a set of keyframe tracks, each moving one
// property (local position, local scale, local rotation in Euler degrees, or colour) of the
// animated object or of a descendant named by a path. Values between keys are linear.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/behaviour.h"

namespace sundral {

enum class AnimatedProperty { LocalPosition, LocalScale, LocalEulerAngles, Color };
enum class WrapMode { Once, Loop, PingPong, ClampForever };

struct AnimationKey {
    float time = 0;
    // x, y, z for vectors; r, g, b, a for colours
    float value[4] = {0, 0, 0, 0};
};

struct AnimationTrack {
    // "/"-separated path of child names below the animated object; empty: the object itself
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    // in ascending time
    std::vector<AnimationKey> keys;

    // The value at a time: the first key's before it, the last key's after it.
    AnimationKey Evaluate(float time) const;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string clipName = {}) : name(std::move(clipName)) {}
    std::string name;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;

    // Seconds to the last key of any track.
    float length() const;
    // Adds a key, keeping the track's keys in time order (the track is made on first use).
    AnimationClip& AddKey(AnimatedProperty property, float time, Vec3 value, std::string_view path = {});
    AnimationClip& AddKey(float time, Color value, std::string_view path = {});
    // Applies the clip at a time (already wrapped) to an object and its descendants.
    void SampleAt(GameObject& root, float time) const;
    // Clip time for a playing time under this clip's wrap mode.
    float WrapTime(float time) const;

private:
    AnimationTrack& Track(AnimatedProperty property, std::string_view path);
};

class Animation : public Behaviour {
public:
    // the clip played by Play() with no name, and on the first frame when playAutomatically
    std::string clip;
    bool playAutomatically = false;
    // multiplies the frame time of the playing clip
    float speed = 1;

    void AddClip(std::shared_ptr<AnimationClip> animationClip, std::string_view clipName = {});
    AnimationClip* GetClip(std::string_view clipName) const;
    bool HasClip(std::string_view clipName) const { return GetClip(clipName) != nullptr; }
    size_t clipCount() const { return clips_.size(); }

    // Starts a clip from its beginning and applies its first frame at once; false when there is
    // no clip of that name.
    bool Play(std::string_view clipName);
    bool Play() { return Play(clip); }
    void Stop();
    bool IsPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(std::string_view clipName) const { return playing_ && playing_->name == clipName; }
    // seconds into the playing clip (scaled by speed)
    float playTime() const { return time_; }

    // Advances the playing clip; LateUpdate calls it with the frame time, after every Update.
    void Advance(float dt);

    void Start() override;
    void LateUpdate() override;
    std::string_view ClassName() const override { return "Animation"; }

private:
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    AnimationClip* playing_ = nullptr;
    float time_ = 0;
};

}  // namespace sundral
