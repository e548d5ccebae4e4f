/*
 * Each check tests one number and files an error under that field's own pointer. Nothing is
 * returned or thrown, so a record can run its checks in a row and report all its bad fields
 * together.
 */
#include "data/config/ConfigChecks.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/content/JsonPointer.h"

namespace Modules::RP::Data::Detail {

std::string FormatNumber(double value) {
    char text[32];
    // %g keeps six significant digits, so 0.5 stays 0.5 and 1234567 becomes 1.23457e+06; such
    // texts fit well within 32 bytes.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

void CheckPositive(Engine::ContentErrors& errors, std::string_view file, std::string_view pointer,
                   std::string_view name, double value) {
    // Infinity would pass the comparison alone, so it needs the isfinite test.
    if (std::isfinite(value) && value > 0.0) return;
    errors.Add(std::string(file), Engine::PointerAppend(pointer, name),
               "expected a positive number, found " + FormatNumber(value));
}

void CheckNotNegative(Engine::ContentErrors& errors, std::string_view file, std::string_view pointer,
                      std::string_view name, double value) {
    if (std::isfinite(value) && value >= 0.0) return;
    errors.Add(std::string(file), Engine::PointerAppend(pointer, name),
               "expected a number of at least 0, found " + FormatNumber(value));
}

} // namespace Modules::RP::Data::Detail
