#pragma once
#include <nlohmann/json_fwd.hpp>

namespace eng {

/// Scene and template data. Headers see only this declaration; the JSON library itself costs a
/// source file about two seconds to parse, so only the sources that build or read values include it.
using Json = nlohmann::json;

}  // namespace eng
