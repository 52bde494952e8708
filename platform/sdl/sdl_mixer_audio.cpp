// The SDL2_mixer audio backend.
#include "platform/sdl/sdl_mixer_audio.h"

#include <algorithm>
#include <cmath>

namespace sundral {

namespace {
constexpr int kStartChannels = 16;
constexpr int kMaxChannels = 64;
}  // namespace

std::shared_ptr<SdlMixerAudio> SdlMixerAudio::Open(Log& log) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Warning(std::string("AUDIO: no sound device (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log.Warning(std::string("AUDIO: no sound device (") + Mix_GetError() + "); playing silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    return std::make_shared<SdlMixerAudio>(log);
}

SdlMixerAudio::SdlMixerAudio(Log& log) : log_(log) {
    Mix_AllocateChannels(kStartChannels);
    channelVoice_.assign(kStartChannels, 0);
}

SdlMixerAudio::~SdlMixerAudio() {
    Mix_HaltChannel(-1);
    for (auto& [k, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerAudio::Chunk(const AudioClip& clip) {
    std::string key = clip.file.string();
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(key.c_str());
    if (!c) log_.Error("AUDIO: cannot read " + key + ": " + Mix_GetError() + "; it stays silent");
    chunks_[key] = c;
    return c;
}

void SdlMixerAudio::Prepare(AudioClip& clip) { Chunk(clip); }

uint64_t SdlMixerAudio::Play(const AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* c = Chunk(clip);
    if (!c) return 0;
    int channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (channel < 0 && int(channelVoice_.size()) < kMaxChannels) {
        int more = std::min(kMaxChannels, int(channelVoice_.size()) * 2);
        Mix_AllocateChannels(more);
        channelVoice_.resize(size_t(more), 0);
        channel = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    }
    if (channel < 0) return 0;
    Mix_Volume(channel, int(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)));
    uint64_t voice = nextVoice_++;
    channelVoice_[size_t(channel)] = voice;
    return voice;
}

int SdlMixerAudio::ChannelOf(uint64_t voice) const {
    if (voice == 0) return -1;
    auto it = std::find(channelVoice_.begin(), channelVoice_.end(), voice);
    return it == channelVoice_.end() ? -1 : int(it - channelVoice_.begin());
}

void SdlMixerAudio::Stop(uint64_t voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    channelVoice_[size_t(ch)] = 0;
}

void SdlMixerAudio::SetVolume(uint64_t voice, float volume) {
    int ch = ChannelOf(voice);
    if (ch >= 0) Mix_Volume(ch, int(std::lround(Clamp01(volume) * MIX_MAX_VOLUME)));
}

bool SdlMixerAudio::IsPlaying(uint64_t voice) const {
    int ch = ChannelOf(voice);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void SdlMixerAudio::StopAll() {
    Mix_HaltChannel(-1);
    std::fill(channelVoice_.begin(), channelVoice_.end(), 0);
}

}  // namespace sundral
