#include "game/cloudsave/CloudSnapshot.h"

#include "base/Encoding.h"
#include "base/Json.h"
#include "base/JsonMapping.h"
#include "base/Log.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/Strings.h"
#include "platform/Files.h"

#include <mutex>
#include <unordered_map>
#include <vector>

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
    std::shared_ptr<const std::string> Quoted(const std::string& name, const std::string& text) {
        {
            const std::scoped_lock lock(mutex);
            if (const auto found = byName.find(name); found != byName.end() && found->second.text == text) {
                return found->second.quoted;
            }
        }
        auto quoted = std::make_shared<std::string>();
        AppendJsonText(*quoted, text);
        const std::scoped_lock lock(mutex);
        byName.insert_or_assign(name, Kept{text, quoted});
        return quoted;
    }

private:
    struct Kept {
        std::string text;
        std::shared_ptr<const std::string> quoted;
    };
    std::mutex mutex;
    std::unordered_map<std::string, Kept> byName;
};

/// A snapshot's text as the general mapping writes it, member by member into one text of its size, with the files'
/// texts quoted as they were kept.
std::string Written(const CloudSnapshot& snapshot, QuotedFiles& quotedFiles) {
    std::vector<std::shared_ptr<const std::string>> quoted;
    quoted.reserve(snapshot.files.size());
    std::size_t size = 96 + 2 * snapshot.appVersion.size();
    for (const auto& [name, content] : snapshot.files) {
        quoted.push_back(quotedFiles.Quoted(name, content));
        size += quoted.back()->size() + name.size() + 4;
    }
    for (const auto& [key, value] : snapshot.strPrefs) size += key.size() + value.size() + 6;
    for (const auto& [key, value] : snapshot.intPrefs) size += key.size() + 16;

    std::string text;
    text.reserve(size);
    text += "{\"saveTimestamp\":";
    text += std::to_string(snapshot.saveTimestamp);
    text += ",\"appVersion\":";
    AppendJsonText(text, snapshot.appVersion);
    text += ",\"files\":{";
    std::size_t at = 0;
    for (const auto& [name, content] : snapshot.files) {
        if (at != 0) text += ',';
        AppendJsonText(text, name);
        text += ':';
        text += *quoted[at++];
    }
    text += "},\"strPrefs\":{";
    for (const auto& [key, value] : snapshot.strPrefs) {
        if (text.back() != '{') text += ',';
        AppendJsonText(text, key);
        text += ':';
        AppendJsonText(text, value);
    }
    text += "},\"intPrefs\":{";
    for (const auto& [key, value] : snapshot.intPrefs) {
        if (text.back() != '{') text += ',';
        AppendJsonText(text, key);
        text += ':';
        text += std::to_string(value);
    }
    text += "}}";
    return text;
}

}  // namespace

std::string CloudSnapshot::Encode() const {
    // The files' texts are most of a snapshot, and most of them stand from one upload to the next: each is quoted
    // once while it stands, and the rest is written as the general mapping writes it, without a tree of the whole.
    static auto* quotedFiles = new QuotedFiles();  // never destroyed: an upload can run during exit
    // Should the mapping ever write a snapshot otherwise, as with a member more, every snapshot takes its way.
    static const bool writtenAsMapped = [] {
        const CloudSnapshot sample{.saveTimestamp = -1,
                                   .appVersion = "v",
                                   .files = {{"a.json", "[]"}, {"b.json", ""}},
                                   .strPrefs = {{"s", "t"}, {"u", ""}},
                                   .intPrefs = {{"i", -2}, {"j", 3}}};
        QuotedFiles scratch;
        return Written(sample, scratch) == ToJsonText(sample) && Written({}, scratch) == ToJsonText(CloudSnapshot{});
    }();
    return writtenAsMapped ? Written(*this, *quotedFiles) : ToJsonText(*this);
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
