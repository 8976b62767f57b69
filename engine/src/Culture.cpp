#include "engine/Culture.h"

#include <unicode/ucol.h>

#include <string>

#include "engine/Log.h"

namespace eng {

namespace {

/// One collator for the run: made on first use for the default locale, at primary strength (base
/// letters only) with the case level on, so case still tells texts apart.
UCollator* AccentBlindCollator() {
    static UCollator* collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open(nullptr, &status);
        if (U_FAILURE(status)) {
            Log::Warning(std::string("Culture: no collator, texts compare exactly. (") + u_errorName(status) +
                         ")");
            return static_cast<UCollator*>(nullptr);
        }
        ucol_setStrength(c, UCOL_PRIMARY);
        status = U_ZERO_ERROR;
        ucol_setAttribute(c, UCOL_CASE_LEVEL, UCOL_ON, &status);
        return c;
    }();
    return collator;
}

}  // namespace

bool Culture::EqualIgnoringAccents(std::string_view a, std::string_view b) {
    UCollator* c = AccentBlindCollator();
    if (!c) return a == b;
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r =
        ucol_strcollUTF8(c, a.data(), int32_t(a.size()), b.data(), int32_t(b.size()), &status);
    if (U_FAILURE(status)) return a == b;
    return r == UCOL_EQUAL;
}

void Culture::Prepare() {
    AccentBlindCollator();
}

}  // namespace eng
