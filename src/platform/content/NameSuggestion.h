#pragma once
// "Did you mean ...?" for content errors: the known name closest to a misspelt one.
// Limitations: plain edit distance (insert, delete, replace), case-sensitive; short names only.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The number of single-character edits that turn `a` into `b`.
std::size_t EditDistance(std::string_view a, std::string_view b);
// The candidate nearest to `name` when it is a likely typo (at most 2 edits, fewer than its length),
// or "" when none is that close.
std::string NearestName(std::string_view name, const std::vector<std::string_view>& candidates);

} // namespace Engine
