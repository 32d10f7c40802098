#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/JsonFields.h"
#include "base/OrderedMap.h"

namespace vorlane {

/// One whole save, as it travels between devices. One that was decoded is outside input.
struct CloudSnapshot {
    std::int64_t saveTimestamp = 0;  ///< The device's Unix milliseconds when the upload began.
    std::string appVersion;
    OrderedMap<std::string, std::string> files;  ///< Whole texts, by bare file name.
    OrderedMap<std::string, std::string> strPrefs;
    OrderedMap<std::string, int> intPrefs;

    VORLANE_JSON_FIELDS(saveTimestamp, appVersion, files, strPrefs, intPrefs);

    /// Null unless the whole text is a snapshot.
    static std::shared_ptr<const CloudSnapshot> Decode(std::string_view json);
    std::string Encode() const;

    /// A 64-bit number kept as a string preference; 0 when absent or unreadable.
    std::int64_t Long(const std::string& key) const;

    /// Whether a restore may write a file of this name. It must stay in the data folder, and be none of the other
    /// things that are kept there.
    static bool IsSaveFileName(std::string_view name);
};

/// The text under which a snapshot is stored: its JSON, or that gzipped and in Base64.
class CloudPayload {
public:
    static constexpr std::string_view GZ_PREFIX = "GZ:";
    /// Far above any real save, and well within what a phone can hold.
    static constexpr std::size_t kMaxUnpackedBytes = std::size_t{32} << 20;

    /// Gives the JSON itself when packing would not make it shorter.
    static std::string CompressPayload(const std::string& json);
    /// A text that cannot be unpacked is logged and comes back as it is, which no snapshot decodes from.
    static std::string DecompressPayload(const std::string& raw);

    /// The fingerprint that is stored beside a payload: 32 hex digits.
    static std::string Hash(std::string_view payload);
    /// A fresh write id or session id: 32 hex digits.
    static std::string NewId();
};

}  // namespace vorlane
