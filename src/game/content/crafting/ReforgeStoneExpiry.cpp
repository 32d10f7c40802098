/*
 * Removes the reforge stones left over when the remote window ends, and shows a countdown under
 * labels until then. Tick paces Check on the unscaled clock, while the end itself is compared with
 * the server clock. Check and RemainText read the same end from ReforgeGate, so the countdown
 * stops at the moment from which stones are taken. RemainLabel redraws that text once a second and
 * gives up its label as soon as someone else writes to it.
 */
#include "game/content/crafting/ReforgeStoneExpiry.h"

#include <algorithm>
#include <exception>

#include "base/RunState.h"
#include "engine/Time.h"
#include "game/content/crafting/ReforgeJewel.h"
#include "game/content/crafting/UIManufacturingJewel.h"
#include "game/content/events/UsageCounter.h"
#include "game/content/inventory/UIInventory.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/clock/ServerClock.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

double _nextAt = 0;
const bool kKept = RunState::Keep(_nextAt);

}  // namespace

void ReforgeStoneExpiry::Tick() {
    if (Time::Unscaled() < _nextAt) return;
    // Set before the check runs, so that a check that throws also waits CHECK_SEC instead of
    // running again on every Tick.
    _nextAt = Time::Unscaled() + CHECK_SEC;
    try {
        Check();
    } catch (const std::exception&) {
        // Tried again at the next check.
    }
}

int ReforgeStoneExpiry::Check() {
    ReforgeGate::EnsureSubscribed();
    const std::int64_t end = ReforgeGate::EndMs();
    // An end of zero or less means that there is no end, and the stones stay. The end's own
    // millisecond already counts as over.
    if (end <= 0 || ServerClock::UtcNowMs() < end) return 0;
    AccountManager* account = AccountManager::Instance().Get();
    if (!account) return 0;
    const auto stack = FindRecord(account->MaterialList, &InvenMaterial::MaterialKey, STONE_KEY);
    if (!stack || stack->Count <= 0) return 0;

    // Taken away, not spent: the stones' end counts for no spending event.
    const int count = stack->Count;
    const Tables::Material* row = Tables::Material::Get(STONE_KEY);
    if (UIInventory::Instance && row) {
        // Through the bag, so that its material tab drops the stones when it shows them.
        const UsageCounter::Suppressed uncounted;
        UIInventory::Instance->UseMaterial(row, count);
    } else {
        // Without the bag or the table row the record is erased directly, so saving and the
        // recheck of the badge have to be asked for here.
        std::erase(account->MaterialList, stack);
        LocalDataManager::Instance()->SaveMaterials();
        UIManufacturingJewel::RequestNotiRecheck();
    }
    if (UISystem::Instance) {
        UISystem::Instance->SetMsg(Utility::FmtSafe(
            UiText::Get("UI_REFORGE_STONE_EXPIRED", "재련 기간이 끝나 남은 재련석 {0}개가 소멸했습니다.",
                        "The reforge period has ended. {0} unused Reforge Stones have expired."),
            count));
    }
    return count;
}

std::optional<std::string> ReforgeStoneExpiry::RemainText() {
    const std::int64_t end = ReforgeGate::EndMs();
    const std::int64_t now = ServerClock::UtcNowMs();
    if (end <= 0 || now >= end) return std::nullopt;
    // Part seconds are dropped. With 90,061,500 ms left, seconds is 90061, which gives 1 day, 1
    // hour, 1 minute and 1 second: "1d 01:01:01".
    const std::int64_t seconds = (end - now) / 1000;
    const std::int64_t days = seconds / 86400, hours = seconds / 3600 % 24, minutes = seconds / 60 % 60;
    const std::int64_t rest = seconds % 60;
    const std::string left =
        days < 1 ? Utility::FmtSafe("{0:00}:{1:00}:{2:00}", hours, minutes, rest)
                 : Utility::FmtSafe(
                       UiText::Get("UiMsg_Shop_Sale_Day", "{0}일 {1:00}:{2:00}:{3:00}", "{0}d {1:00}:{2:00}:{3:00}"),
                       days, hours, minutes, rest);
    return "[ff8251]" +
           Utility::FmtSafe(UiText::Get("UI_REFORGE_STONE_REMAIN", "{0} 후 소멸", "Expires in {0}"), left) + "[-]";
}

// Write the label's own text before calling this, because Begin takes whatever the label shows as
// the base above the countdown.
void ReforgeStoneExpiry::BindRemainLabel(Ref<Label> label, int materialKey) {
    if (!label) return;
    Ref<RemainLabel> remain = label->node->Get<RemainLabel>();
    if (materialKey == STONE_KEY) {
        if (!remain) remain = label->node->Add<RemainLabel>();
        remain->Begin(label);
    } else if (remain) {
        // The component stays on the node, switched off, and is used again when the label next
        // shows the stone.
        remain->SetEnabled(false);
    }
}

void RemainLabel::Begin(Ref<Label> label) {
    _lb = std::move(label);
    _base = _lb->Text();
    _last.clear();
    SetEnabled(true);
    Refresh(true);
}

void RemainLabel::OnFrame() {
    if (Time::Unscaled() >= _next) Refresh(false);
}

void RemainLabel::Refresh(bool first) {
    _next = Time::Unscaled() + 1;
    // A text other than the one written last means that another view has taken the label over, so
    // the countdown stops without touching it. The first call skips this test, as nothing has been
    // written yet.
    if (!_lb || (!first && _lb->Text() != _last)) {
        SetEnabled(false);
        return;
    }
    const std::optional<std::string> remain = ReforgeStoneExpiry::RemainText();
    // After the end only the base text is written, which removes the countdown line.
    _last = remain ? _base + "\n" + *remain : _base;
    _lb->SetText(_last);
}

}  // namespace vorlane
