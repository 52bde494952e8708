// Class-wide values that outlive a scene but not the app run (winnings carriers, consent flags,
// registries). One holder per engine, so every engine start, and every test, begins fresh.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace sundral {

class RunState {
public:
    // The value of type T for this run, default-made on first use.
    template <class T>
    T& Get() {
        auto it = values_.find(typeid(T));
        if (it == values_.end())
            it = values_.emplace(typeid(T), std::make_shared<Holder<T>>()).first;
        return static_cast<Holder<T>*>(it->second.get())->value;
    }

    void Reset() { values_.clear(); }

private:
    struct HolderBase {
        virtual ~HolderBase() = default;
    };
    template <class T>
    struct Holder final : HolderBase {
        T value{};
    };
    std::unordered_map<std::type_index, std::shared_ptr<HolderBase>> values_;
};

}  // namespace sundral
