// Feeds arbitrary bytes to the cloud save's decoder: as a stored payload, and as the gzip stream inside one.

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "base/Encoding.h"
#include "game/cloudsave/AccountSummary.h"
#include "game/cloudsave/CloudSnapshot.h"

namespace {

using namespace vorlane;

void Check(bool holds) {
    if (!holds) std::abort();
}

void CheckDecoding(const std::string& json) {
    const auto snapshot = CloudSnapshot::Decode(json);
    if (!snapshot) return;

    // Every name of an accepted snapshot stays directly in the save folder.
    const std::filesystem::path folder = "/saves";
    for (const auto& [name, text] : snapshot->files) {
        Check(CloudSnapshot::IsSaveFileName(name));
        Check((folder / name).lexically_normal().parent_path() == folder);
    }

    // What was accepted must survive the way back up.
    const std::string encoded = snapshot->Encode();
    const auto again = CloudSnapshot::Decode(CloudPayload::DecompressPayload(CloudPayload::CompressPayload(encoded)));
    Check(again && again->Encode() == encoded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    AccountSummary::Decode(bytes);
    CheckDecoding(CloudPayload::DecompressPayload(bytes));

    // Hardly any mutation of Base64 text leaves it valid.
    if (bytes.starts_with("\x1f\x8b")) CheckDecoding(CloudPayload::DecompressPayload("GZ:" + Base64Encode(bytes)));
    return 0;
}
