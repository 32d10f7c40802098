#include "backend/store/Store.h"

namespace vorlane::backend {

KeyRange KeyRange::WithPrefix(std::string_view prefix) {
    std::string past(prefix.substr(0, prefix.find_last_not_of('\xFF') + 1));
    ++past.back();
    return {std::string(prefix), past};
}

}  // namespace vorlane::backend
