#include "game/cloudsave/SaveDamageAlert.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/Format.h"
#include "base/Strings.h"

#include "base/RunState.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "game/app/title/AuthHelper.h"
#include "game/cloudsave/CloudConflictLoss.h"
#include "game/cloudsave/CloudSyncManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveDamage.h"
#include "game/foundation/util/Debug.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/popups/UIChoicePopup.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Device.h"

namespace vorlane {

namespace {

constinit bool shown = false;
const bool kKept = RunState::Keep(shown);

/// What the player knows a save file as, by the start of its name.
struct Part {
    std::string_view key;
    std::string_view korean;
    std::string_view english;
    std::vector<std::string_view> files;
};

constexpr std::string_view kOtherPart = "UI_SaveDamage_Part_Other";

const std::vector<Part>& Parts() {
    static const std::vector<Part> parts = {
        {"UI_SaveDamage_Part_Equipment", "장비", "equipment", {"items.", "equips.", "costumes.", "relics."}},
        {"UI_SaveDamage_Part_Items",
         "재료와 아이템",
         "materials and items",
         {"materials.", "jewels.", "pieces.", "useitems.", "ticketdic."}},
        {"UI_SaveDamage_Part_Skills", "스킬", "skills", {"skills.", "joindic.", "skillsetparty."}},
        {"UI_SaveDamage_Part_Companions", "동료", "companions", {"mercenary.", "pets."}},
        {"UI_SaveDamage_Part_Missions",
         "미션과 받은 보상",
         "missions and rewards claimed",
         {"quests.", "guidequests.", "accesstimecount.", "advbuffcount.", "amtimeevent.", "pmtimeevent.", "seasonpass",
          "firstdays.", "monthlypass.", "collection."}},
        {"UI_SaveDamage_Part_Dungeons", "던전과 파견", "dungeons and expeditions", {"dungeon", "dispatch."}},
        {"UI_SaveDamage_Part_Shop",
         "구매와 소환",
         "purchases and summons",
         {"boughtproducts.", "exchangeshop.", "summon", "hellmarket."}},
        {"UI_SaveDamage_Part_Growth", "능력치와 성장", "stats and growth", {"statlist.", "growthpoint."}},
    };
    return parts;
}

/// A red line that names what may lack its last change, for the files read from an older copy.
std::string WhatMayLack(const std::vector<std::string>& files) {
    std::vector<std::string> named;
    const auto add = [&named](std::string text) {
        if (std::ranges::find(named, text) == named.end()) named.push_back(std::move(text));
    };
    for (const std::string& file : files) {
        const auto part = std::ranges::find_if(Parts(), [&file](const Part& each) {
            return std::ranges::any_of(each.files, [&file](std::string_view start) { return file.starts_with(start); });
        });
        if (part != Parts().end()) {
            add(UiText::Get(part->key, part->korean, part->english));
        } else {
            add(UiText::Get(kOtherPart, "그 밖의 진행", "other progress"));
        }
    }
    if (named.empty()) return {};
    const std::string format = UiText::Get("UI_SaveDamage_OlderWhat", "마지막 변경이 빠졌을 수 있는 것: {0}",
                                           "The last change may be missing from: {0}");
    return CloudConflictLoss::InRed(Format(format, Join(named, " · ")));
}

/// After the start-up popups, which would otherwise lie over it or close it.
bool HudSettled() {
    const Ref<UiManager> hud = UiManager::Instance;
    return hud && UiManager::LoginPopupsDone && hud->isReadyOpenPopup && !hud->TopPopup();
}

Routine OpenWhenSettled() {
    while (!HudSettled()) co_await NextFrame();
    if (!UISystem::Instance) co_return;
    const std::string title = UiText::Get("UI_SaveDamage_Title", "저장 데이터 안내", "Save Data Notice");
    const std::string restore = UiText::Get("UI_SaveDamage_Restore", "서버 데이터로 복원", "Restore from Server");
    const std::string playOn = UiText::Get("UI_SaveDamage_Continue", "계속하기", "Continue");
    if (!SaveDamageAlert::CanRestore()) {
        // No cloud save can be reached: a restore would only restart into the same damage. The player is told, and
        // plays on with what is here; the damage stands, so the next start online offers the cloud save again.
        if (SaveDamage::Any() || SaveDamage::OlderCopies().empty()) {
            UISystem::Instance->OpenInformationPopup("UI_SaveDamage_Title", "UI_SaveDamage_Offline");
        } else {
            // Nothing is lost for good but the last change to these, which the cloud save may hold.
            UISystem::Instance->OpenInformationPopup(
                "UI_SaveDamage_Title",
                Concat(UiText::Get("UI_SaveDamage_OlderOffline",
                                   "이 기기의 저장 데이터 일부가 손상되어 이전 사본으로 불러왔습니다.\n"
                                   "오프라인이라 지금은 서버 데이터를 불러올 수 없어 그대로 계속합니다.",
                                   "Some save data on this device was damaged and was read from its earlier copy.\n"
                                   "The device is offline, so your cloud save cannot be loaded now: play goes on."),
                       "\n\n", WhatMayLack(SaveDamage::OlderCopies())));
            SaveDamage::ForgetOlderCopies();
        }
        co_return;
    }
    if (SaveDamage::Any()) {
        UISystem::Instance->OpenChoicePopup(
            title,
            UiText::Get("UI_SaveDamage_Desc", "이 기기의 저장 데이터 일부가 없거나 손상되었습니다.",
                        "Some of your save data on this device is missing or damaged."),
            SaveDamageAlert::RestoreFromServer, SaveDamageAlert::PlayOn, restore, playOn);
    } else if (!SaveDamage::OlderCopies().empty()) {
        // The lists load, from a copy one save older: the player hears that the last changes to them may be gone.
        UISystem::Instance->OpenChoicePopup(
            title,
            Concat(
                UiText::Get("UI_SaveDamage_Older", "이 기기의 저장 데이터 일부가 손상되어 이전 사본으로 불러왔습니다.",
                            "Some save data on this device was damaged and was read from its earlier copy."),
                "\n\n", WhatMayLack(SaveDamage::OlderCopies())),
            SaveDamageAlert::RestoreFromServer, SaveDamage::ForgetOlderCopies, restore, playOn);
    } else {
        co_return;
    }
    // Only a button chooses: playing on gives the cloud's copy up.
    UIChoicePopup::Instance->BlockBackKey = true;
}

}  // namespace

void SaveDamageAlert::RaiseIfNeeded() {
    if ((!SaveDamage::Any() && SaveDamage::OlderCopies().empty()) || std::exchange(shown, true)) return;
    StartGlobal(OpenWhenSettled());
}

bool SaveDamageAlert::CanRestore() {
    return Device::IsOnline() && AuthHelper::IsLoggedIn();
}

void SaveDamageAlert::RestoreFromServer() {
    // The sign-in after the restart takes any readable cloud save; with none, the damage stands and is told again.
    CloudSyncManager::Instance()->MarkForceRestoreNextLogin();
    Time::SetScale(1);
    Utility::RestartApplication();
}

void SaveDamageAlert::PlayOn() {
    SaveDamage::Accept();
    // The lists in memory are all there is now: they go to the disk at once, and with the next upload to the cloud.
    LocalDataManager::Instance()->SaveAll();
    CloudSyncManager::MarkLocalDirty();
}

}  // namespace vorlane
