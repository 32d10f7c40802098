// The two save files that gather several fields of the account: the collections and the market games.

#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/SaveDeferral.h"
#include "game/foundation/save/SaveJson.h"
#include "game/foundation/tables/CollectionTables.h"

namespace vorlane {

namespace {

/// A field of the account that a save writes where it stands, as the optional that the load reads would be written: a
/// save took a copy of every list and map of the file (the collections' thirty thousand records of an hour).
template <class T>
struct Borrowed {
    const T* value = nullptr;
};

}  // namespace

template <class T>
struct JsonCodec<Borrowed<T>> {
    static Json Write(const Borrowed<T>& field) { return field.value ? JsonCodec<T>::Write(*field.value) : Json(); }
};

template <class T>
struct JsonPrinter<Borrowed<T>> {
    static void Add(const Borrowed<T>& field, JsonPrint& print) {
        print.Add(field.value != nullptr);
        if (field.value) JsonPrinter<T>::Add(*field.value, print);
    }
};

namespace {

// A list or map that a file lacks leaves the account's as it is, hence the optionals that a load reads into; a save
// lends the account's own (`Field` is `Borrowed`).

template <template <class> class Field>
struct CollectionSave {
    using Entries = OrderedMap<int, RecordList<CollectionData>>;

    Field<Entries> knowledge;
    Field<Entries> memory;
    Field<Entries> truth;
    Field<RecordList<CollectionData>> title;
    Field<OrderedMap<int, RecordList<CollectionEnhanceData>>> enhance;
    Field<std::vector<int>> knowledgeStatus;
    Field<std::vector<int>> memoryStatus;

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

template <template <class> class Field>
struct HellMarketSave {
    int SpinRouletteCount = 0;
    Field<std::vector<int>> openBingoIndex;
    Field<std::vector<int>> WLineRewardList;
    Field<std::vector<int>> HLineRewardList;
    Field<std::vector<int>> DLineRewardList;
    Field<std::vector<int>> CompleteBingoCountRewardList;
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

template <class Value>
void Lend(Value& stored, const Value& field) {
    stored = field;
}

template <class Value>
void Lend(Borrowed<Value>& stored, const Value& field) {
    stored.value = &field;
}

template <template <template <class> class> class Save>
void SaveMirror(const std::string& path) {
    Save<Borrowed> data;
    data.PairWith(*AccountManager::Instance(), [](auto& stored, const auto& field) { Lend(stored, field); });
    LocalDataManager::SaveJson(path, data);
}

/// False, with the account unchanged, when the file gives nothing.
template <template <template <class> class> class Save>
bool LoadMirror(const std::string& path) {
    using SaveData = Save<std::optional>;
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
    SaveMirror<CollectionSave>(CollectionPath());
}

void LocalDataManager::LoadCollection() {
    if (!LoadMirror<CollectionSave>(CollectionPath())) return;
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
    SaveMirror<HellMarketSave>(HellMarketPath());
}

void LocalDataManager::LoadHellMarket() {
    LoadMirror<HellMarketSave>(HellMarketPath());
}

}  // namespace vorlane
