// The audio player, the headless backend and the WAV / OGG header reader.
#include "core/audio.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "core/camera.h"
#include "core/engine.h"

namespace sundral {

// [SECTION] File headers ---------------------------------------------------------------------------

namespace {

// Assembles the value byte by byte, lowest first, so neither the host's byte order nor alignment
// matters: 44 AC 00 00 in hex gives 44100.
uint32_t Le32(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

// Walks the chunks and takes the length from the data chunk's size, without reading samples.
// 176400 bytes of 16-bit stereo are 44100 frames, one second at 44100 Hz. A file that ends before
// a data chunk gives nullopt.
std::optional<AudioFileInfo> ReadWav(std::ifstream& in) {
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), 12) || std::memcmp(header + 8, "WAVE", 4) != 0) return std::nullopt;
    int channels = 0, rate = 0, bits = 0;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), 8)) {
        uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return std::nullopt;
            channels = Le16(fmt + 2);
            rate = int(Le32(fmt + 4));
            bits = Le16(fmt + 14);
            // Skips what a longer format chunk holds beyond the 16 bytes read, plus the pad byte
            // that follows an odd size: size 18 skips 2 bytes. Without it the next chunk header
            // would be read from the wrong place.
            in.seekg(std::streamoff(size - 16 + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Rejects a data chunk that comes before the format chunk, and zero fields that would
            // make the division below meaningless.
            if (channels <= 0 || rate <= 0 || bits <= 0) return std::nullopt;
            double frames = double(size) / (double(channels) * (bits / 8.0));
            return AudioFileInfo{float(frames / rate), rate, channels};
        } else {
            in.seekg(std::streamoff(size + (size & 1)), std::ios::cur);
        }
    }
    return std::nullopt;
}

// Ogg Vorbis: the rate from the identification header, the length from the granule position
// (samples) of the last page.
std::optional<AudioFileInfo> ReadOgg(std::ifstream& in) {
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const char kId[] = "\x01vorbis";
    // Searches for 7 bytes, leaving out the literal's closing zero. The channel count lies 11
    // bytes from the match and the rate at 12 to 15, hence the need for 16 bytes.
    auto id = std::search(data.begin(), data.end(), kId, kId + 7);
    if (id == data.end() || data.end() - id < 16) return std::nullopt;
    size_t at = size_t(id - data.begin());
    int channels = bytes[at + 11];
    int rate = int(Le32(bytes + at + 12));
    if (rate <= 0) return std::nullopt;
    // Scans backwards so the first match is the last page. Starting 14 bytes before the end keeps
    // the whole granule position, bytes 6 to 13 of the page, inside the data. A granule of 88200
    // at 44100 Hz gives 2 seconds.
    for (size_t p = data.size() >= 14 ? data.size() - 14 : 0; p > 0; --p) {
        if (std::memcmp(bytes + p, "OggS", 4) == 0) {
            uint64_t granule = uint64_t(Le32(bytes + p + 6)) | uint64_t(Le32(bytes + p + 10)) << 32;
            return AudioFileInfo{float(double(granule) / rate), rate, channels};
        }
    }
    return std::nullopt;
}

}  // namespace

// The leading bytes decide the format, not the file's extension. The stream is rewound because
// both readers count from the start of the file.
std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    char magic[4] = {};
    in.read(magic, 4);
    in.seekg(0);
    if (std::memcmp(magic, "RIFF", 4) == 0) return ReadWav(in);
    if (std::memcmp(magic, "OggS", 4) == 0) return ReadOgg(in);
    return std::nullopt;
}

// [SECTION] Headless backend -----------------------------------------------------------------------

HeadlessAudio::HeadlessAudio(Engine& engine) : time_(engine.time) {}

uint64_t HeadlessAudio::Play(const AudioClip& clip, float volume, bool loop) {
    // Over long play (soak runs) the voices that have ended and the oldest names are let go,
    // so the backend's memory stays flat.
    if (voices_.size() >= voicesBeforePrune_) {
        std::erase_if(voices_, [this](const auto& v) { return !IsPlaying(v.first); });
        // Doubling the limit keeps pruning rare when many voices are live: with 100 left after a
        // prune the next one waits for 200, while 10 left keep the minimum of 64.
        voicesBeforePrune_ = std::max<size_t>(64, voices_.size() * 2);
    }
    // Drops the oldest 4096 names in one go when 8192 are held, rather than shifting the vector on
    // each call.
    if (played_.size() >= 2 * kPlayedKept) played_.erase(played_.begin(), played_.begin() + std::ptrdiff_t(kPlayedKept));
    // Ids start at 1, so 0 stays free to mean no voice.
    uint64_t id = nextVoice_++;
    voices_[id] = {time_.time, clip.length, loop, volume};
    played_.push_back(clip.name);
    return id;
}

void HeadlessAudio::Stop(uint64_t voice) { voices_.erase(voice); }

void HeadlessAudio::SetVolume(uint64_t voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

bool HeadlessAudio::IsPlaying(uint64_t voice) const {
    auto it = voices_.find(voice);
    // A stopped or pruned voice reads as not playing, so letting ended voices go does not change
    // this answer.
    if (it == voices_.end()) return false;
    // a small epsilon, so a clip of n frames' length ends on frame n, not n + 1
    return it->second.loop || time_.time < it->second.start + it->second.length - 1e-6;
}

float HeadlessAudio::VolumeOf(uint64_t voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.volume;
}

// [SECTION] Audio player ---------------------------------------------------------------------------

Audio& AudioSource::backend() const {
    return *engine().services.audio;
}

// Multiplies the clamped volume by the gain of the player's kind, then blends in the distance.
// Volume 0.8 with an effects gain of 0.5 gives 0.4; Linear from 1 to 11 at distance 6 attenuates
// by 0.5, so a fully spatial sound ends at 0.2. Without a main camera the distance is ignored.
float AudioSource::EffectiveVolume() const {
    if (mute) return 0;
    const AudioMix& mix = engine().runState.Get<AudioMix>();
    float v = Clamp01(volume) * Clamp01(IsMusic() ? mix.music : mix.effects);
    if (spatialBlend <= 0) return v;
    Camera* listener = Camera::Main(engine());
    if (!listener) return v;
    float d = Vec3::Distance(listener->transform().position(), transform().position());
    float attenuation;
    if (rolloffMode == AudioRolloffMode::Linear) {
        // The floor keeps the division valid when maxDistance is not above minDistance.
        float span = std::max(maxDistance - minDistance, 1e-3f);
        attenuation = Clamp01(1.0f - (d - minDistance) / span);
    } else {
        // Every mode but Linear lands here, Custom included. With minDistance 2, a distance of 8
        // gives 0.25; testing the near range first avoids dividing by a distance of 0.
        attenuation = d <= minDistance ? 1.0f : Clamp01(minDistance / d);
    }
    return v * Lerp(1.0f, attenuation, Clamp01(spatialBlend));
}

// Restarts the main voice and leaves one-shots running. With no clip set, the old voice is still
// stopped.
void AudioSource::Play() {
    Audio& a = backend();
    if (mainVoice_) a.Stop(mainVoice_);
    mainVoice_ = 0;
    if (!clip) return;
    appliedVolume_ = EffectiveVolume();
    mainVoice_ = a.Play(*clip, appliedVolume_, loop);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
    if (!oneShot) return;
    Audio& a = backend();
    // Ended one-shots are cleared out here, so the list does not grow with each sound played.
    std::erase_if(oneShots_, [&](const auto& v) { return !a.IsPlaying(v.first); });
    float scale = std::max(0.0f, volumeScale);
    // Id 0 means the backend played nothing, so nothing is recorded. The scale is kept with the id
    // because LateUpdate needs it to recompute this voice's volume.
    if (uint64_t id = a.Play(*oneShot, EffectiveVolume() * scale, false)) oneShots_.emplace_back(id, scale);
}

// OnDisable and OnDestroy come through here too, so no voice of this player, looping ones
// included, is left sounding after it.
void AudioSource::Stop() {
    Audio& a = backend();
    if (mainVoice_) a.Stop(mainVoice_);
    mainVoice_ = 0;
    for (auto& [id, scale] : oneShots_) a.Stop(id);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    const Audio& a = backend();
    if (mainVoice_ && a.IsPlaying(mainVoice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const auto& v) { return a.IsPlaying(v.first); });
}

void AudioSource::Start() {
    // A main voice already begun by an earlier Play call is not restarted.
    if (playOnAwake && clip && !mainVoice_) Play();
}

void AudioSource::OnEnable() {
    // Before Start has run this does nothing and the first play is left to Start. On a later
    // enable the clip begins again from its start, since OnDisable stopped it.
    if (HasStarted() && playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::LateUpdate() {
    float v = EffectiveVolume();
    // Skips the backend while the volume is unchanged. The initial -1 matches no real volume, so
    // the first comparison always differs if Play has not set it.
    if (v == appliedVolume_) return;
    appliedVolume_ = v;
    Audio& a = backend();
    if (mainVoice_) a.SetVolume(mainVoice_, v);
    // Each one-shot keeps its own scale: at an effective volume of 0.5, one played at scale 0.4 is
    // set to 0.2.
    for (auto& [id, scale] : oneShots_) a.SetVolume(id, v * scale);
}

}  // namespace sundral
