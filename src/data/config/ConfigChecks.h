#pragma once
// Shared wording of the checks that configuration records run on their authored values, so every
// record reports a bad number the same way ("/Field: expected a positive number, found 0").
// Limitations: internal to the configuration records; numbers are shown with %g.
#include <string>
#include <string_view>

#include "platform/content/ContentErrors.h"

namespace Modules::RP::Data::Detail {

// The number as error messages show it.
std::string FormatNumber(double value);
// Reports field `name` under `pointer` unless value > 0 (and finite).
void CheckPositive(Engine::ContentErrors& errors, std::string_view file, std::string_view pointer,
                   std::string_view name, double value);
// Reports field `name` under `pointer` unless value >= 0 (and finite).
void CheckNotNegative(Engine::ContentErrors& errors, std::string_view file, std::string_view pointer,
                      std::string_view name, double value);

} // namespace Modules::RP::Data::Detail
