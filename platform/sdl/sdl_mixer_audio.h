// Sound through SDL2_mixer: WAV and OGG clips decoded once, each play on its own mixer channel.
// Without a sound device Open() logs one line and returns nullptr; the program then plays on
// HeadlessAudio (silence that still reports clips as playing for their length).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/audio.h"
#include "core/log.h"

namespace sundral {

class SdlMixerAudio : public Audio {
public:
    static std::shared_ptr<SdlMixerAudio> Open(Log& log);
    explicit SdlMixerAudio(Log& log);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    void Prepare(AudioClip& clip) override;
    uint64_t Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;
    bool IsPlaying(uint64_t voice) const override;
    void StopAll() override;

private:
    Mix_Chunk* Chunk(const AudioClip& clip);
    int ChannelOf(uint64_t voice) const;

    Log& log_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    // the voice each channel plays now
    std::vector<uint64_t> channelVoice_;
    uint64_t nextVoice_ = 1;
};

}  // namespace sundral
