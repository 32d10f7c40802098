#include "game/cloudsave/CloudSnapshot.h"

#include "base/Encoding.h"
#include "base/JsonMapping.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/Strings.h"
#include "platform/Files.h"

#include <mutex>
#include <unordered_map>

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

namespace {

/// The JSON text of each save file's text as the last snapshot quoted it, by file name, for as long as the text stays.
class QuotedFiles {
public:
    std::string Quoted(const std::string& name, const std::string& text) {
        {
            const std::scoped_lock lock(mutex);
            if (const auto found = byName.find(name); found != byName.end() && found->second.text == text) {
                return found->second.quoted;
            }
        }
        std::string quoted = ToJsonText(text);
        const std::scoped_lock lock(mutex);
        byName.insert_or_assign(name, Kept{text, quoted});
        return quoted;
    }

private:
    struct Kept {
        std::string text;
        std::string quoted;
    };
    std::mutex mutex;
    std::unordered_map<std::string, Kept> byName;
};

}  // namespace

std::string CloudSnapshot::Encode() const {
    // The files' texts are most of a snapshot, and most of them stand from one upload to the next: each is quoted
    // once while it stands and set into the rest, which is written as the general mapping writes it.
    static auto* quotedFiles = new QuotedFiles();  // never destroyed: an upload can run during exit
    const CloudSnapshot rest{
        .saveTimestamp = saveTimestamp, .appVersion = appVersion, .strPrefs = strPrefs, .intPrefs = intPrefs};
    std::string text = ToJsonText(rest);
    constexpr std::string_view kNoFiles = "\"files\":{}";
    const std::size_t at = text.find(kNoFiles);
    if (files.empty()) return text;
    if (at == std::string::npos) return ToJsonText(*this);

    std::string listed;
    for (const auto& [name, content] : files) {
        if (!listed.empty()) listed += ',';
        listed += ToJsonText(name);
        listed += ':';
        listed += quotedFiles->Quoted(name, content);
    }
    text.insert(at + kNoFiles.size() - 1, listed);
    return text;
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

    const std::string gzipped = Gzip(json, GzipLevel::Best);
    std::string packed;
    packed.reserve(GZ_PREFIX.size() + Base64Size(gzipped.size()));
    packed += GZ_PREFIX;
    AppendBase64(packed, gzipped);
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
