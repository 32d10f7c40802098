#include "game/stats/talents/GrowthPointSave.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "base/JsonMapping.h"
#include "base/Numbers.h"
#include "base/OrderedMap.h"
#include "game/battle/session/GameManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/SaveGate.h"
#include "game/foundation/save/SaveJson.h"
#include "game/stats/talents/GrowthPointEffects.h"
#include "platform/DataFolder.h"

namespace vorlane {
namespace {

constexpr int kFormatVersion = 2;

struct Entry {
    std::string id;
    std::int64_t pts = 0;
    VORLANE_JSON_FIELDS(id, pts);
};
using Entries = std::vector<std::optional<Entry>>;

struct PresetEntry {
    int idx = 0;
    std::optional<Entries> invested;
    VORLANE_JSON_FIELDS(idx, invested);
};

struct File {
    int v = kFormatVersion;
    Entries invested;  ///< The current preset again: all that files from before presets hold.
    std::vector<std::optional<PresetEntry>> presets;
    int resetCount = 0;
    VORLANE_JSON_FIELDS(v, invested, presets, resetCount);
};

/// Points by node id. The keys are the definitions' own texts.
using Preset = OrderedMap<std::string_view, std::int64_t>;

struct Data {
    std::array<Preset, GrowthPointSave::PRESET_COUNT> presets;
    int resetCount = 0;
};

void Put(Preset& preset, const Entries& entries) {
    for (const std::optional<Entry>& entry : entries) {
        const GrowthPointDefs::Node* node = entry && entry->pts > 0 ? GrowthPointDefs::FindNode(entry->id) : nullptr;
        if (node) preset[node->id] = entry->pts;
    }
}

Entries EntriesOf(const Preset& preset) {
    Entries entries;
    for (const auto& [id, points] : preset) entries.push_back(Entry{std::string(id), points});
    return entries;
}

// The save store's reader also gives content whose write has failed and is still being retried.
Data Load() {
    const File file = LocalDataManager::LoadJson<File>(GrowthPointSave::FilePath()).value_or(File());
    Data data{.resetCount = std::max(0, file.resetCount)};

    bool hasPresets = false;
    for (const std::optional<PresetEntry>& stored : file.presets) {
        if (!stored || !stored->invested || stored->idx < 0 || stored->idx >= GrowthPointSave::PRESET_COUNT) continue;
        Put(data.presets.at(stored->idx), *stored->invested);
        hasPresets = true;
    }
    if (!hasPresets) {
        for (Preset& preset : data.presets) Put(preset, file.invested);
    }
    return data;
}

/// Read again when the save files were replaced, as by a restore or a wipe: a later save must not write back the
/// presets that they replaced.
Data& D() {
    static Data data = Load();
    static int loadedFrom = LocalDataManager::SaveFilesGeneration();
    if (loadedFrom != LocalDataManager::SaveFilesGeneration()) {
        loadedFrom = LocalDataManager::SaveFilesGeneration();
        data = Load();
        GrowthPointEffects::MarkDirty();
    }
    return data;
}

Preset& Cur() {
    return D().presets.at(GrowthPointSave::CurrentPreset());
}

void AnnounceChange() {
    GrowthPointEffects::MarkDirty();
    GrowthPointSave::Changed().Raise();
}

}  // namespace

std::string GrowthPointSave::FilePath() {
    return DataFolder::PathOf(FILE_NAME);
}

Event<>& GrowthPointSave::Changed() {
    static Event<> changed;
    return changed;
}

int GrowthPointSave::CurrentPreset() {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account ? std::clamp(account->SkillSetNum, 0, PRESET_COUNT - 1) : 0;
}

std::int64_t GrowthPointSave::GetInvested(std::string_view nodeId) {
    return Cur().ValueOr(nodeId);
}

std::int64_t GrowthPointSave::UsedPoints() {
    std::int64_t used = 0;
    for (const auto& [id, points] : Cur()) used = SaturatingAdd(used, points);
    return used;
}

std::int64_t GrowthPointSave::AvailablePoints(int level) {
    return GrowthPointDefs::TotalPoints(level) - UsedPoints();
}

int GrowthPointSave::ResetCount() {
    return D().resetCount;
}

GrowthPointSave::InvestResult GrowthPointSave::Invest(const GrowthPointDefs::Node* node, std::int64_t amount, int level,
                                                      std::int64_t& added) {
    added = 0;
    if (!node || amount < 1 || !GrowthPointDefs::IsNodeUnlocked(*node, level)) return InvestResult::Locked;
    const std::int64_t room =
        GrowthPointDefs::CostToRank(*node, GrowthPointDefs::EffectiveMaxRank(*node, level)) - GetInvested(node->id);
    if (room < 1) return InvestResult::Maxed;
    const std::int64_t available = AvailablePoints(level);
    if (available < 1) return InvestResult::NoPoints;

    added = std::min({amount, room, available});
    Cur()[node->id] += added;
    Save();
    return InvestResult::Ok;
}

void GrowthPointSave::ResetAll() {
    Cur().clear();
    ++D().resetCount;
    Save();
}

void GrowthPointSave::ReloadFromDisk() {
    D() = Load();
    GrowthPointEffects::MarkDirty();
}

void GrowthPointSave::Save() {
    File file{.invested = EntriesOf(Cur()), .resetCount = D().resetCount};
    for (int index = 0; index < PRESET_COUNT; ++index) {
        file.presets.push_back(PresetEntry{index, EntriesOf(D().presets.at(index))});
    }
    if (SaveGate::IsOpen()) LocalDataManager::WriteTextAtomic(FilePath(), ToJsonText(file));
    AnnounceChange();
}

void GrowthPointSave::OnPresetChanged() {
    AnnounceChange();
    if (GameManager::Instance) GameManager::Instance->CalculateTeamPower();
}

}  // namespace vorlane
