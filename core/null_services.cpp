// The engine's stand-in services.
#include "core/null_services.h"

#include "core/clock.h"
#include "core/engine.h"

namespace sundral {

// Backs preferences with a typed in-memory map and answers HTTP and device calls from fixed
// results or the engine's own state. A stored value remembers its kind, and a getter of another
// kind reads its default: after SetInt, GetString gives an empty text. Setters replace the whole
// entry, kind included.
int MemoryPrefs::GetInt(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == Kind::Int ? it->second.i : 0;
}

float MemoryPrefs::GetFloat(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == Kind::Float ? it->second.f : 0.0f;
}

std::string MemoryPrefs::GetString(std::string_view key) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.kind == Kind::String ? it->second.s : std::string();
}

void MemoryPrefs::SetInt(std::string_view key, int value) { values_[std::string(key)] = {Kind::Int, value, 0, {}}; }

void MemoryPrefs::SetFloat(std::string_view key, float value) {
    values_[std::string(key)] = {Kind::Float, 0, value, {}};
}

void MemoryPrefs::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = {Kind::String, 0, 0, std::string(value)};
}

// True for a value of whichever kind, even one that the getter in use would read as its default.
bool MemoryPrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPrefs::DeleteKey(std::string_view key) {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

// The future is completed before it is returned because Poll does nothing here and could not
// finish it later.
HttpFuture NullHttp::Get(std::string_view) { return HttpFuture::Completed({{}, std::string(kNoClientError)}); }

Vec2 NullDevice::ScreenSize() const { return {float(engine_.screen.width), float(engine_.screen.height)}; }

bool NullDevice::OpenUrl(std::string_view url) {
    engine_.log.Info("DEVICE: no device in this run; not opened: " + std::string(url));
    return false;
}

void NullDevice::Quit() { engine_.Quit(); }

// The clock is looked up on each call, so a replacement installed later takes effect.
DateTime NullDevice::LocalNow() const { return engine_.services.clock->NowLocal(); }

}  // namespace sundral
