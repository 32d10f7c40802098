#include "game/cloudsave/CloudSnapshot.h"

#include "base/Encoding.h"
#include "base/JsonMapping.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/Strings.h"
#include "platform/Files.h"

namespace vorlane {

namespace {

constexpr std::size_t kIdBytes = 16;

}  // namespace

std::shared_ptr<const CloudSnapshot> CloudSnapshot::Decode(std::string_view json) {
    std::shared_ptr<CloudSnapshot> snapshot = FromJsonText<std::shared_ptr<CloudSnapshot>>(json).value_or(nullptr);
    if (!snapshot) return nullptr;
    // No device makes such a name: the save has been tampered with, and none of it is to be trusted.
    for (const auto& [name, text] : snapshot->files) {
        if (!IsSaveFileName(name)) {
            Log::Error("[CloudSync] 저장 폴더 밖의 파일 이름 — 스냅샷 거부: {0}", name.substr(0, 80));
            return nullptr;
        }
    }
    return snapshot;
}

std::string CloudSnapshot::Encode() const {
    return ToJsonText(*this);
}

std::int64_t CloudSnapshot::Long(const std::string& key) const {
    return ParseInt64(strPrefs.ValueOr(key)).value_or(0);
}

bool CloudSnapshot::IsSaveFileName(std::string_view name) {
    return Files::IsPlainName(name) && name.ends_with(".json") && !Contains(name, "..") && !Contains(name, ":");
}

std::string CloudPayload::CompressPayload(const std::string& json) {
    // What could not be unpacked again must not be packed.
    if (json.empty() || json.size() > kMaxUnpackedBytes) return json;

    std::string packed = std::string(GZ_PREFIX) + Base64Encode(Gzip(json, GzipLevel::Best));
    return packed.size() < json.size() ? packed : json;
}

std::string CloudPayload::DecompressPayload(const std::string& raw) {
    if (!raw.starts_with(GZ_PREFIX)) return raw;

    const std::optional<std::string> packed = Base64Decode(std::string_view(raw).substr(GZ_PREFIX.size()));
    std::optional<std::string> json = packed ? Gunzip(*packed, kMaxUnpackedBytes) : std::nullopt;
    if (json) return std::move(*json);

    Log::Error("[CloudSync] payload 해제 실패: {0}", packed ? "damaged or oversized gzip data" : "not Base64");
    return raw;
}

std::string CloudPayload::Hash(std::string_view payload) {
    return HexEncode(Sha256(payload).substr(0, kIdBytes));
}

std::string CloudPayload::NewId() {
    return SecureRandom::Hex(kIdBytes);
}

}  // namespace vorlane
