#pragma once
// Strict parsing of one content document. Beyond plain JSON syntax it refuses what the usual
// parser lets through silently: text over a size limit (checked before parsing), duplicate keys
// (normally the last one wins), nesting deeper than a small limit (refused while parsing, without
// recursion, so hostile input cannot exhaust the stack), numbers that overflow to infinity and NUL
// bytes (which the usual parser takes for the end of the input, ignoring what follows).
// Every problem becomes a ContentError with its pointer; syntax errors also give line and column.
// Limitations: the parser cannot resynchronise, so after a syntax error nothing further is
// reported for that text. No comments, no trailing commas.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/content/ContentErrors.h"

namespace Engine {

struct ParseLimits {
    std::size_t MaxBytes = 4 * 1024 * 1024; // larger documents are refused unread
    int MaxDepth = 64;                      // nested objects and arrays, the root counting as 1
};

// Parses `text` (named `file` in errors). Returns nothing, and appends every problem to `errors`,
// when the text is not an acceptable document.
std::optional<nlohmann::json> ParseStrictJson(std::string_view text, const std::string& file,
                                              const ParseLimits& limits, ContentErrors& errors);

} // namespace Engine
