// Feeds arbitrary bytes to the backend's request decoder, and what it accepts to the stores.

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "backend/protocol/Refusal.h"
#include "backend/protocol/Request.h"
#include "backend/services/Documents.h"
#include "backend/services/Tree.h"
#include "backend/store/Store.h"

namespace {

using namespace vorlane::backend;

void Apply(const Request& request, Store& store) {
    Tree tree(store);
    Documents documents(store);
    for (const Write& write : request.writes) {
        tree.Write(write.path, write.value);
        if (!write.value.IsObject() && tree.Read(write.path) != write.value) std::abort();
    }
    if (request.operation == Operation::MergeDocument) documents.Merge(request.path, request.value);
    if (request.operation == Operation::Find) documents.Find(request.path, request.query);
    if (request.operation == Operation::Count) documents.Count(request.path, request.query);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<Store> store = OpenSqliteStore({}, false);
    try {
        int64_t id = 0;
        const Request request = DecodeRequest({reinterpret_cast<const char*>(data), size}, id);
        store->Transact([&] {
            Apply(request, *store);
            throw Refusal::Denied();  // Leaves the store empty for the next input.
        });
    } catch (const Refusal&) {
        // The only exception that input may cause.
    }
    return 0;
}
