#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "backend/services/Accounts.h"
#include "backend/services/Documents.h"
#include "backend/services/Tree.h"

namespace vorlane::backend {

/// All that is kept in one store.
struct Services {
    explicit Services(Store& store, std::filesystem::path resources = {})
        : tree(store), documents(store), accounts(store), resources(std::move(resources)) {}

    Tree tree;
    Documents documents;
    Accounts accounts;
    /// The resource folder, for the tables that the functions rule by; empty without one.
    std::filesystem::path resources;
};

/// Who is asking, and when.
struct Caller {
    std::string uid;  ///< Empty before sign-in.
    int64_t now = 0;  ///< Unix milliseconds.
};

}  // namespace vorlane::backend
