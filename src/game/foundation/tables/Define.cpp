/*
 * Looks constants up by name with `Get`, whose null result selects the caller's fallback or, in
 * the Required pair, an error log and 0.
 */
#include "game/foundation/tables/Define.h"

#include "base/Numbers.h"
#include "game/foundation/util/Debug.h"

namespace vorlane::Tables {

float Define::Float(std::string_view name, float fallback) {
    const Define* row = Get(name);
    return row ? row->value : fallback;
}

int Define::Int(std::string_view name, int fallback) {
    const Define* row = Get(name);
    return row ? TruncToInt(row->value) : fallback;
}

float Define::RequiredFloat(std::string_view name) {
    if (const Define* row = Get(name)) return row->value;
    Debug::LogErrorFormat("Define Tables is Null Key : {0}", name);
    return 0;
}

int Define::RequiredInt(std::string_view name) {
    // A missing name is logged in RequiredFloat and arrives here as 0; a stored 2.9 gives 2.
    return TruncToInt(RequiredFloat(name));
}

}  // namespace vorlane::Tables
