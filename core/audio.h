// Sound: clips, the audio player component and the backend interface behind them.
// The player keeps its own state (clip, volume, loop, mute); the backend only makes voices.
// HeadlessAudio is the backend without a device: a voice "plays" for its clip's length of engine
// time, so tests and silent runs see the same IsPlaying answers a device would give.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/behaviour.h"

namespace sundral {

struct Time;

struct AudioClip {
    std::string name;
    std::filesystem::path file;
    // seconds; 0 when the file could not be read
    float length = 0;
    int frequency = 0;
    int channels = 0;
    // decoded samples, owned by the backend that prepared the clip
    std::shared_ptr<void> backendData;
};

// Length, rate and channels read from a WAV or OGG Vorbis header; nullopt for anything else.
struct AudioFileInfo {
    float length = 0;
    int frequency = 0;
    int channels = 0;
};
std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file);

class Audio {
public:
    virtual ~Audio() = default;
    // Decodes the clip for playing; a clip the backend cannot read stays silent.
    virtual void Prepare(AudioClip& clip) { (void)clip; }
    // Starts the clip on a new voice at a volume 0..1; returns the voice id, 0 when nothing plays.
    virtual uint64_t Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(uint64_t voice) = 0;
    virtual void SetVolume(uint64_t voice, float volume) = 0;
    virtual bool IsPlaying(uint64_t voice) const = 0;
    virtual void StopAll() = 0;
};

class HeadlessAudio : public Audio {
public:
    explicit HeadlessAudio(Engine& engine);
    explicit HeadlessAudio(const Time& time) : time_(time) {}

    uint64_t Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;
    bool IsPlaying(uint64_t voice) const override;
    void StopAll() override { voices_.clear(); }

    // Names of the clips started, oldest first: at least the newest kPlayedKept of them.
    const std::vector<std::string>& played() const { return played_; }
    static constexpr size_t kPlayedKept = 4096;
    float VolumeOf(uint64_t voice) const;

private:
    struct Voice {
        double start = 0;
        float length = 0;
        bool loop = false;
        float volume = 1;
    };
    const Time& time_;
    std::unordered_map<uint64_t, Voice> voices_;
    std::vector<std::string> played_;
    uint64_t nextVoice_ = 1;
    // voices held before the ended ones are let go (grows with the voices really playing)
    size_t voicesBeforePrune_ = 64;
};

enum class AudioRolloffMode { Logarithmic, Linear, Custom };

// The player's volume settings as gains 0..1 over what the players are set to: a player is heard
// at its own volume times the gain of its kind — music for a looping player (the background
// music), effects for every other. One per run (engine.runState); 1 until a setting says otherwise.
struct AudioMix {
    float music = 1;
    float effects = 1;
};

// An audio player on an object; it plays on services.audio (the engine's HeadlessAudio until the
// program sets a device's).
class AudioSource : public Behaviour {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    // 0 most important .. 256 least; kept for the game's settings (every voice plays)
    int priority = 128;
    // 0: plain 2D sound; 1: fully attenuated by distance to the main camera
    float spatialBlend = 0;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1;
    float maxDistance = 500;

    void Play();
    // Plays a clip over whatever plays now, at volume × volumeScale; not looped.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
    // Stops the clip and every one-shot of this player.
    void Stop();
    bool isPlaying() const;
    bool IsPlaying() const { return isPlaying(); }

    // The volume a voice gets now: 0 when muted, the run's gain of the player's kind (AudioMix),
    // distance roll-off for a 3D sound.
    float EffectiveVolume() const;
    // A looping player is music for the volume settings; every other one an effect.
    bool IsMusic() const { return loop; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // pushes volume and mute changes to the playing voices
    void LateUpdate() override;
    std::string_view ClassName() const override { return "AudioSource"; }

private:
    Audio& backend() const;
    uint64_t mainVoice_ = 0;
    std::vector<std::pair<uint64_t, float>> oneShots_;
    float appliedVolume_ = -1;
};

}  // namespace sundral
