// The two save files that gather several fields of the account: the collections and the market games.

#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/SaveDeferral.h"
#include "game/foundation/save/SaveJson.h"
#include "game/foundation/tables/CollectionTables.h"

namespace vorlane {

namespace {

// A list or map that a file lacks leaves the account's as it is, hence the optionals.

struct CollectionSaveData {
    using Entries = OrderedMap<int, RecordList<CollectionData>>;

    std::optional<Entries> knowledge;
    std::optional<Entries> memory;
    std::optional<Entries> truth;
    std::optional<RecordList<CollectionData>> title;
    std::optional<OrderedMap<int, RecordList<CollectionEnhanceData>>> enhance;
    std::optional<std::vector<int>> knowledgeStatus;
    std::optional<std::vector<int>> memoryStatus;

    VORLANE_JSON_FIELDS(knowledge, memory, truth, title, enhance, knowledgeStatus, memoryStatus);

    /// Calls `visit` with each field and the account's field that it mirrors.
    template <class Visitor>
    void PairWith(AccountManager& account, Visitor visit) {
        visit(knowledge, account.collectionKnowledgeDic);
        visit(memory, account.collectionMemoryDic);
        visit(truth, account.collectionTruthDic);
        visit(title, account.collectionTitleList);
        visit(enhance, account.collectionEnhanceDic);
        visit(knowledgeStatus, account.knowledgeCollectionStatus);
        visit(memoryStatus, account.memoryCollectionStatus);
    }
};

struct HellMarketSaveData {
    int SpinRouletteCount = 0;
    std::optional<std::vector<int>> openBingoIndex;
    std::optional<std::vector<int>> WLineRewardList;
    std::optional<std::vector<int>> HLineRewardList;
    std::optional<std::vector<int>> DLineRewardList;
    std::optional<std::vector<int>> CompleteBingoCountRewardList;
    int totalOpenBingoSlotCnt = 0;
    int totalOpenBingoSlotRenewalCnt = 0;
    int diceGameCurrentPostionIndex = 0;
    int completeBingoCount = 0;
    int diceGameLapCount = 0;
    int rouletteRound = 0;
    int rouletteBoxClaimed = 0;
    int rouletteBoxRound = 0;
    int diceRound = 0;
    int bingoRound = 0;
    int rouletteTotalWins = 0;
    int diceTotalLaps = 0;
    int bingoTotalLines = 0;

    VORLANE_JSON_FIELDS(SpinRouletteCount, openBingoIndex, WLineRewardList, HLineRewardList, DLineRewardList,
                        CompleteBingoCountRewardList, totalOpenBingoSlotCnt, totalOpenBingoSlotRenewalCnt,
                        diceGameCurrentPostionIndex, completeBingoCount, diceGameLapCount, rouletteRound,
                        rouletteBoxClaimed, rouletteBoxRound, diceRound, bingoRound, rouletteTotalWins, diceTotalLaps,
                        bingoTotalLines);

    template <class Visitor>
    void PairWith(AccountManager& account, Visitor visit) {
        visit(SpinRouletteCount, account.SpinRouletteCount);
        visit(openBingoIndex, account.openBingoIndex);
        visit(WLineRewardList, account.WLineRewardList);
        visit(HLineRewardList, account.HLineRewardList);
        visit(DLineRewardList, account.DLineRewardList);
        visit(CompleteBingoCountRewardList, account.CompleteBingoCountRewardList);
        visit(totalOpenBingoSlotCnt, account.totalOpenBingoSlotCnt);
        visit(totalOpenBingoSlotRenewalCnt, account.totalOpenBingoSlotRenewalCnt);
        visit(diceGameCurrentPostionIndex, account.diceGameCurrentPostionIndex);
        visit(completeBingoCount, account.completeBingoCount);
        visit(diceGameLapCount, account.diceGameLapCount);
        visit(rouletteRound, account.rouletteRound);
        visit(rouletteBoxClaimed, account.rouletteBoxClaimed);
        visit(rouletteBoxRound, account.rouletteBoxRound);
        visit(diceRound, account.diceRound);
        visit(bingoRound, account.bingoRound);
        visit(rouletteTotalWins, account.rouletteTotalWins);
        visit(diceTotalLaps, account.diceTotalLaps);
        visit(bingoTotalLines, account.bingoTotalLines);
    }
};

template <class Value>
void Restore(Value& stored, Value& field) {
    field = std::move(stored);
}

template <class Value>
void Restore(std::optional<Value>& stored, Value& field) {
    if (stored) field = std::move(*stored);
}

template <class SaveData>
void SaveMirror(const std::string& path) {
    SaveData data;
    data.PairWith(*AccountManager::Instance(), [](auto& stored, const auto& field) { stored = field; });
    LocalDataManager::SaveJson(path, data);
}

/// False, with the account unchanged, when the file gives nothing.
template <class SaveData>
bool LoadMirror(const std::string& path) {
    std::optional<SaveData> data = LocalDataManager::LoadJson<SaveData>(path);
    if (!data) return false;
    data->PairWith(*AccountManager::Instance(), [](auto& stored, auto& field) { Restore(stored, field); });
    return true;
}

void BackfillListKeys(RecordList<CollectionData>& entries) {
    std::erase(entries, nullptr);
    for (const auto& entry : entries) {
        const Tables::Collection_knowledge* row = Tables::Collection_knowledge::Get(entry->tbKey);
        if (row && entry->listKey.empty()) entry->listKey.push_back(row->Knowledg_List_key);
    }
}

}  // namespace

void LocalDataManager::SaveCollection() {
    // A bulk enhancement saves at each of its thousand steps, and its action lands them together anyway.
    if (!SaveDeferral::Hold(SaveDeferral::Kind::Collection, false)) SaveCollectionNow();
}

void LocalDataManager::SaveCollectionNow() {
    SaveMirror<CollectionSaveData>(CollectionPath());
}

void LocalDataManager::LoadCollection() {
    if (!LoadMirror<CollectionSaveData>(CollectionPath())) return;
    for (auto& [subType, entries] : AccountManager::Instance()->collectionEnhanceDic) std::erase(entries, nullptr);
    BackfillCollectionListKeys();
}

void LocalDataManager::BackfillCollectionListKeys() {
    AccountManager& account = *AccountManager::Instance();
    for (auto* kind : {&account.collectionKnowledgeDic, &account.collectionMemoryDic, &account.collectionTruthDic}) {
        for (auto& [subType, entries] : *kind) BackfillListKeys(entries);
    }
    BackfillListKeys(account.collectionTitleList);
}

void LocalDataManager::SaveHellMarket() {
    SaveMirror<HellMarketSaveData>(HellMarketPath());
}

void LocalDataManager::LoadHellMarket() {
    LoadMirror<HellMarketSaveData>(HellMarketPath());
}

}  // namespace vorlane
