#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vorlane {

/// The preferences in which a device notes where its save stands against the cloud. None of them is ever synced.
/// A function without a `cid` works on the current character, and every setter flushes.
class SyncMarks {
public:
    static constexpr const char* kLastUploadCid = "Local_LastUploadUid";
    static constexpr const char* kForceRestore = "CloudSync_ForceRestoreNextLogin";
    /// Set while the restore journal on the disk, if any, is finished or void and may only be removed, never applied.
    static constexpr const char* kRestoreDone = "CloudSync_RestoreJournalDone";

    /// A version with a time, stored as "version|time".
    struct Stamp {
        std::int64_t version = 0;
        std::int64_t timeMs = 0;

        std::string Text() const;
        /// Nothing unless both numbers are above 0.
        static std::optional<Stamp> Load(const std::string& key);
    };

    static std::string CharKey();
    /// The suffix of a key that belongs to a user or character: the id, or "anon".
    static std::string Suffix(const std::string& id) { return id.empty() ? "anon" : id; }

    // ---- The cloud time of the save that was last uploaded or restored ----

    static std::string TsKey(const std::string& cid = CharKey());
    static std::int64_t GetLocalTs();
    static void SetLocalTs(std::int64_t ts, const std::string& cid = CharKey());
    /// Does not flush.
    static void DeleteLocalTs();

    // ---- The cloud version on which the local save is based ----

    static std::string BaseVerKey(const std::string& cid = CharKey());
    static std::int64_t GetBaseVer(const std::string& cid = CharKey());
    static void SetBaseVer(std::int64_t version, const std::string& cid = CharKey());

    // ---- A server-1 version that this device raised without writing its save ----

    static std::string OrphanKey();
    /// Gives the text that it stored.
    static std::string SetOrphanSver(const std::string& key, std::int64_t version);
    static std::optional<Stamp> TryGetOrphan() { return Stamp::Load(OrphanKey()); }
    static void ClearOrphanIfMatches(const std::string& key, const std::string& text);
    static void ClearOrphanKey(const std::string& key);
    static void ClearOrphanSver() { ClearOrphanKey(OrphanKey()); }

    // ---- Ticket totals, and the window of the last rolling backup ----

    static std::string LastTicketSumKey(const std::string& cid) { return "CloudSync_LastTicketSum_" + cid; }
    static std::string LastUploadedTsumKey(const std::string& cid) { return "CloudSync_LastUploadedTsum_" + cid; }
    static std::string PrevSnapWinKey(const std::string& cid) { return "CloudSync_PrevSnapWin_" + cid; }
};

}  // namespace vorlane
