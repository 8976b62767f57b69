#pragma once
#include <string_view>

namespace eng {

/// Comparisons of text as people read it in the device's language.
class Culture {
  public:
    /// True when the two UTF-8 texts differ at most in accents (non-spacing marks): "Réunion" equals
    /// "Reunion", but case counts ("reunion" does not).
    static bool EqualIgnoringAccents(std::string_view a, std::string_view b);
    /// Opens the collator the comparisons use now rather than at the first comparison (it loads the
    /// language's collation data).
    static void Prepare();
};

}  // namespace eng
