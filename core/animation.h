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

// A named call made when playback passes a time of the clip: the operation of that name is
// called (calls by name) on the behaviours of the animated object.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string clipName = {}) : name(std::move(clipName)) {}
    std::string name;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<AnimationTrack> tracks;
    // in ascending time
    std::vector<AnimationEvent> events;

    // Seconds to the last key of any track or the last event.
    float length() const;
    // Adds an event, keeping the events in time order (equal times in the order added).
    AnimationClip& AddEvent(float time, std::string functionName);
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
    // Every event the playback passed is then called, once per pass of the clip, in the order of
    // playing time (several in one long frame too); the first advance after Play includes time 0.
    void Advance(float dt);

    void Start() override;
    void LateUpdate() override;
    std::string_view ClassName() const override { return "Animation"; }

private:
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    // The names of the events passed in playing time (from, to]; [from, to] when `fromStart`.
    static std::vector<std::string> EventsPassed(const AnimationClip& clip, float from, float to, bool fromStart);

    AnimationClip* playing_ = nullptr;
    float time_ = 0;
    // no advance since Play: an event at time 0 is still to come
    bool atStart_ = false;
};

}  // namespace sundral
