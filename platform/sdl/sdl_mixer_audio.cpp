// The SDL2_mixer audio backend.
#include "platform/sdl/sdl_mixer_audio.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>

namespace sundral {

namespace {
constexpr int kStartChannels = 16;
constexpr int kMaxChannels = 64;

// ALSA prints its own lines on stderr when it finds no device ("ALSA lib pcm.c: ... Unknown PCM
// default"); SDL reports the same failure to us, and we log it once. ALSA is reached through
// dlopen, as SDL reaches it, so the game does not link it.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(ErrorHandler);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (!alsa) alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(IgnoreAlsaError);
    // the library stays loaded for the run: SDL uses it, and the handler lives in it
}
}  // namespace

std::shared_ptr<SdlMixerAudio> SdlMixerAudio::Open(Log& log) {
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log.Warning(std::string("AUDIO: no sound device (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log.Warning(std::string("AUDIO: no sound device (") + Mix_GetError() + "); playing silently");
        // The audio subsystem is left as it is: shutting it down after a failed open waits about
        // 100 ms for its device thread, which the player would see as a slower start.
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
