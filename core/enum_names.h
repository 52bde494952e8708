// Enumerator names as text: one table per enumeration, used for data files, logs and calls by
// name. Specialise EnumNames<E> with a static `entries` array of {value, "Name"} pairs.
#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace sundral {

template <class E>
struct EnumNames;  // specialise: static constexpr std::pair<E, std::string_view> entries[] = {...};

template <class E>
constexpr std::string_view EnumName(E value) {
    for (const auto& [v, name] : EnumNames<E>::entries)
        if (v == value) return name;
    return {};
}

template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [v, n] : EnumNames<E>::entries)
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace sundral
