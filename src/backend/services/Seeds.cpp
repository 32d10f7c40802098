/*
 * Fills the tree from a folder of JSON files, each file's relative path naming its node, and keeps
 * a mark per node in the store to tell an earlier seed from an operator's edit.
 */
#include "backend/services/Seeds.h"

#include <fstream>
#include <optional>

#include "backend/services/Tree.h"
#include "backend/store/Store.h"

namespace vorlane::backend {
namespace {

void ApplySeed(const Path& path, const Json& seed, Store& store, Tree& tree) {
    // What the last seed left in the node. Anything else there is the operator's doing.
    const std::string markKey = "seeded/" + path.Text();
    // Without a mark the node must read as null; a deleted node reads as null too, but its mark
    // holds the earlier seed, so it stays deleted.
    const std::string seeded = store.Get(markKey).value_or(Json().Dump());
    const Json stored = tree.Read(path);
    if (stored.Dump() != seeded || stored == seed) return;

    tree.Write(path, seed);
    // Marks what Read returns, since the tree drops empty maps and sorts members, and the seed's
    // own dump might never match.
    store.Put(markKey, tree.Read(path).Dump());
}

}  // namespace

void ApplySeeds(const std::filesystem::path& folder, Store& store, Tree& tree) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        const Path path(entry.path().lexically_relative(folder).replace_extension().generic_string());
        ApplySeed(path, ReadJsonFile(entry.path()), store, tree);
    }
}

Json ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) throw std::runtime_error("cannot read " + file.string());

    std::string error;
    std::optional<Json> parsed = Json::Parse(std::string(std::istreambuf_iterator<char>(stream), {}), &error);
    if (!parsed) throw std::runtime_error(file.string() + ": " + error);
    return std::move(*parsed);
}

}  // namespace vorlane::backend
