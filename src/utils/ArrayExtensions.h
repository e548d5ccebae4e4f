#pragma once
// Random operations on arrays (any random-access range: std::vector, std::array, std::span), drawn
// from the engine's seeded random source so that headless runs repeat.
// Limitations: ranges longer than INT_MAX elements are not supported.
#include <algorithm>
#include <iterator>
#include <ranges>

#include "platform/scene/Random.h"

namespace ArrayExtensions {

// Shuffles in place with forward Fisher-Yates steps: for i = 0, 1, ... swaps element i with a
// uniformly drawn element of [i, length), stopping after `numberOfSwaps` swaps or at the end. A
// negative count means the length (a full shuffle); 0 or an empty array leaves it as it is.
template <std::ranges::random_access_range R> void ShuffleArray(R&& array, int numberOfSwaps) {
    const int length = static_cast<int>(std::ranges::size(array));
    if (numberOfSwaps < 0) numberOfSwaps = length;
    if (numberOfSwaps <= 0 || length == 0) return;
    auto first = std::ranges::begin(array);
    const int swaps = std::min(numberOfSwaps, length); // one swap per position at most
    for (int i = 0; i < swaps; ++i)
        std::ranges::iter_swap(first + i, first + Engine::Random::Range(i, length));
}

// A uniformly chosen element, or the value-initialised default (nullptr, 0, "") for an empty array,
// which draws nothing.
template <std::ranges::random_access_range R> std::ranges::range_value_t<R> GetRandomElement(const R& array) {
    const int length = static_cast<int>(std::ranges::size(array));
    if (length == 0) return {};
    return std::ranges::begin(array)[Engine::Random::Range(0, length)];
}

// The same for an array that may be missing (nullptr gives the default).
template <std::ranges::random_access_range R> std::ranges::range_value_t<R> GetRandomElement(const R* array) {
    if (array == nullptr) return {};
    return GetRandomElement(*array);
}

} // namespace ArrayExtensions
