// A development build's comparison of the account in memory with what is stored.

#include <limits>

#include "base/Format.h"
#include "base/Json.h"
#include "base/RunState.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "platform/Files.h"
#include "platform/Preferences.h"

namespace vorlane {

namespace {

// Written by VerifySaveIntegrity and handed out by LastSaveVerifyResult; until the first check it
// holds the initial text.
std::string& LastResult() {
    static std::string result = "(미실행)";
    [[maybe_unused]] static const bool kept = RunState::Keep(result);
    return result;
}

/// Collects one line for each thing compared, marking those that differ.
class SaveReport {
public:
    /// Reads the file itself, without the fallbacks of a load.
    void CheckList(std::string_view label, const std::string& path, std::size_t inMemory) {
        if (!Files::Exists(path)) return AddLine(false, Format("{0}: 파일 없음 ({1})", label, Files::NameOf(path)));

        FileStatus status;
        const std::optional<std::string> text = Files::Read(path, &status);
        std::string error = status.message;
        // A failed read leaves the file status message in error, while a failed parse can put its
        // own there, so the line below serves both cases.
        const std::optional<Json> list = text ? Json::Parse(*text, &error) : std::nullopt;
        if (!list) return AddLine(false, Format("{0}: 읽기 실패 {1}", label, error));

        // Content that parses but is not an array counts as -1, which no list size can equal.
        const std::int64_t onDisk = list->IsArray() ? static_cast<std::int64_t>(list->Size()) : -1;
        // Compares a signed with an unsigned number by value; a plain == would convert -1 to a
        // huge unsigned one.
        AddLine(std::cmp_equal(onDisk, inMemory), Format("{0}: 메모리 {1} / 디스크 {2}", label, inMemory, onDisk));
    }

    void CheckBalance(std::string_view label, std::string_view key, std::int64_t inMemory) {
        // The lowest 64-bit value stands in for a missing key, so a balance of 0 in memory does
        // not pass as stored.
        const std::int64_t stored = LocalDataManager::LoadLong(key, std::numeric_limits<std::int64_t>::min());
        AddLine(stored == inMemory, Format("{0}: 메모리 {1:#,0} / 저장 {2:#,0}", label, inMemory, stored));
    }

    void CheckBestStage(int inMemory) {
        // As above, -1 keeps a missing key apart from a stored stage 0.
        const int stored = Preferences::GetInt(LocalDataManager::KEY_BESTSTAGE, -1);
        AddLine(stored == inMemory, Format("최고스테이지: 메모리 {0} / 저장 {1}", inMemory, stored));
    }

    void AddLine(bool matches, const std::string& line) {
        if (!matches) ++mismatches;
        lines += Concat("\n  ", matches ? "" : "★", line);
    }

    int Mismatches() const { return mismatches; }

    std::string Text() const {
        return Format("[세이브검증] {0} — 불일치 {1}건{2}", mismatches > 0 ? "★문제 발견" : "정상", mismatches, lines);
    }

private:
    int mismatches = 0;
    std::string lines;
};

}  // namespace

int LocalDataManager::VerifySaveIntegrity(bool saveFirst) {
    SaveReport report;
    try {
        // Without saveFirst, changes not yet saved show up as mismatches.
        if (saveFirst) SaveAll();
        const AccountManager& account = *AccountManager::Instance();
        report.CheckList("장비", ItemListPath(), account.GotItemList.size());
        report.CheckList("스킬", SkillListPath(), account.SkillInfoList.size());
        report.CheckList("용병", MercenaryPath(), account.MercenaryList.size());
        report.CheckList("펫", PetPath(), account.PetList.size());
        report.CheckBalance("골드", KEY_GOLD, static_cast<std::int64_t>(account.Gold));
        report.CheckBalance("다이아", KEY_DIA, account.Dia);
        report.CheckBestStage(account.BestStage());
    } catch (const std::exception& error) {
        // An exception ends the comparison but keeps the lines gathered so far, and adds one
        // mismatch, so the result is never 0 after a failure.
        report.AddLine(false, Format("검증 예외: {0}", error.what()));
    }
    LastResult() = report.Text();
    return report.Mismatches();
}

const std::string& LocalDataManager::LastSaveVerifyResult() {
    return LastResult();
}

}  // namespace vorlane
