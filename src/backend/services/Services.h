#pragma once

#include <cstdint>
#include <string>

#include "backend/services/Accounts.h"
#include "backend/services/Documents.h"
#include "backend/services/Tree.h"

namespace vorlane::backend {

/// All that is kept in one store.
struct Services {
    explicit Services(Store& store) : tree(store), documents(store), accounts(store) {}

    Tree tree;
    Documents documents;
    Accounts accounts;
};

/// Who is asking, and when.
struct Caller {
    std::string uid;  ///< Empty before sign-in.
    int64_t now = 0;  ///< Unix milliseconds.
};

}  // namespace vorlane::backend
