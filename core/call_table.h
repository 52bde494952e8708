// Calls by name: each behaviour class declares one table mapping operation names to its member
// functions. Invoke, SendMessage, BroadcastMessage and StartSequence("Name") look names up here.
//
//   const CallTable* Calls() const override {
//       static const CallTable table = CallTable::Of<OlvarSlots>({
//           {"Spin", &OlvarSlots::Spin},            // void member: called
//           {"BonusFade", &OlvarSlots::BonusFade},  // Sequence member: started as a sequence
//       }, Behaviour::Calls());
//       return &table;
//   }
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/sequence.h"

namespace sundral {

class Behaviour;

class CallTable {
public:
    using Thunk = std::function<void(Behaviour&)>;

    template <class T>
    struct Entry {
        std::string_view name;
        Thunk thunk;
        Entry(std::string_view n, void (T::*member)())
            : name(n), thunk([member](Behaviour& b) { (static_cast<T&>(b).*member)(); }) {}
        Entry(std::string_view n, Sequence (T::*member)());
    };

    template <class T>
    static CallTable Of(std::initializer_list<Entry<T>> entries, const CallTable* base = nullptr) {
        CallTable table;
        if (base) table.calls_ = base->calls_;
        for (const auto& e : entries) table.calls_[std::string(e.name)] = e.thunk;
        return table;
    }

    const Thunk* Find(std::string_view name) const {
        auto it = calls_.find(std::string(name));
        return it == calls_.end() ? nullptr : &it->second;
    }
    size_t size() const { return calls_.size(); }

private:
    std::unordered_map<std::string, Thunk> calls_;
};

}  // namespace sundral
