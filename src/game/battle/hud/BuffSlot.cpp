/*
 * Runs one buff icon from creation to tap. Make builds an empty cell, Set fills it from the buff's
 * table row, and UpdateTime then rewrites the remaining seconds. A tap composes the description
 * and sends it to the boss bar's panel or the hero's, depending on who has the buff. The fixed
 * icons skip the table row and pass their own texts and keys to Describe.
 */
#include "game/battle/hud/BuffSlot.h"

#include "base/Strings.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/content/events/HotTimeExtra.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// The keys by which the description panel tells the fixed icons apart.
constexpr int kFeverDescKey = 0;
// A new key must differ from the others here and from the sender keys, which OnClickBuff passes in
// the same argument.
constexpr int kGoblinDescKey = -1;
constexpr int kHotTimeDropDescKey = -40101;
constexpr int kHotTimeGoldDescKey = -40102;
/// The time under an icon may stand out over the cells beside it, so that a hot time's "13:59:59" reads at the
/// theme's smallest size rather than shrinking below it.
constexpr float kTimeWidth = BuffSlot::kCellSize.x + 20;

constexpr int kFeverPercent = 30;

std::string HeroName() {
    return UiText::Nickname(AccountManager::Instance()->NickName);
}

}  // namespace

Ref<BuffSlot> BuffSlot::Make(Ref<Node> bar, std::string name) {
    const auto cell = Theme::Area(bar, std::move(name), {Vec2::Zero, kCellSize});
    const Ref<BuffSlot> slot = cell->node->Add<BuffSlot>();
    slot->icon = Theme::Icon(cell, "Icon", "", {0, 6}, 44);
    slot->txt = Theme::Body(cell, "Time", "", {0, -19, kTimeWidth, 22}).Font(16).Lines(1);
    // This is the default tap; SetTap replaces it through the Button on the same node.
    Theme::Clickable(cell, CLICK_ON(slot, OnClickBuff));
    return slot;
}

void BuffSlot::SetTap(Click handler) {
    node->Get<Button>()->onClick.Set(std::move(handler));
}

void BuffSlot::Set(float time, int buffKey, int senderKey, std::string_view iconName, float coefficient,
                   std::string casterName, OBJ_TYPE ownerType) {
    caster = std::move(casterName);
    offset = coefficient;
    targetKey = senderKey;
    key = buffKey;
    objType = ownerType;
    // The row may be null. Such a slot is treated as timed, and its tap does nothing.
    buffData = Tables::BuffData::Get(key);
    Time = time;
    icon->SetSprite(iconName);

    // Forgets the last number so that a reused slot writes its label again. Without this, a slot
    // that showed 10 seconds, then a permanent buff, then 10 seconds again would keep the
    // permanent text.
    shownSeconds = -1;
    if (buffData && buffData->durationType == ToInt(BUFF_DURATIONTYPE::PERMANENT)) {
        txt->SetText(UiManager::GetText("Ui_Buff_Time_Info_1"));
    } else {
        UpdateTime(time);
    }
    node->SetActive(true);
}

// Rounds up, so 4.9 and 4.1 both read 5, and 0 appears only when the time has run out. The Time
// field is left alone, since descriptions quote the whole duration.
void BuffSlot::UpdateTime(float time) {
    const int seconds = CeilToInt(time);
    // Stores the new number and compares the old one in a single step.
    if (std::exchange(shownSeconds, seconds) == seconds) return;
    txt->SetText(Format(UiManager::GetText("Ui_Buff_Time_Info_2"), ToText(seconds, "N0")));
}

std::string BuffSlot::DescriptionFormat() const {
    // Written to follow a skill's own description, it starts with a space; the panel shows it alone.
    return TrimStart(UiManager::GetText(buffData->descriptionKey));
}

// A text from MultiStatBuffText wins. Otherwise one line is built for each referenced stat, and a
// line equal to the one just before it is dropped: A, A, B, A becomes A, B, A.
std::string BuffSlot::Description() const {
    std::string text = AccountManager::Instance()->MultiStatBuffText(DescriptionFormat(), buffData, targetKey);
    if (!text.empty()) return text;

    std::string previous;
    for (std::size_t i = 0; i < buffData->referenceStat.size(); ++i) {
        std::string line = DescriptionLine(i);
        if (line != previous) text += line;
        // Has to follow the append, because the move empties the line.
        previous = std::move(line);
    }
    return text;
}

std::string BuffSlot::DescriptionLine(std::size_t statIndex) const {
    const std::string format = DescriptionFormat();
    if (buffData->referenceStat.at(statIndex) == ToInt(BUFF_STAT::NONE)) {
        // An empty format stays empty, so that no lone line break reaches the panel.
        return format.empty() ? format : Format(format + "\n", Time);
    }

    const float coefficient =
        AccountManager::Instance()->GetBuffCoefficient(buffData, static_cast<int>(statIndex), targetKey, true);
    const std::string value = ToText(coefficient, "#,0.##");
    // The arguments depend on the kind of buff, and the table's text must match: the value alone
    // without a duration; interval, duration, value for a buff with a DotSkillTime; otherwise
    // duration, value. With a duration of 10 and a value of 5, the last case passes 10, then 5.
    if (Time <= 0) return Format(format, value);
    if (buffData->DotSkillTime > 0) return Format(format, buffData->DotSkillTime, Time, value);
    return Format(format, Time, value);
}

void BuffSlot::OnClickBuff() {
    if (!buffData) return;

    const bool isEnemyStack =
        targetKey == PlayerControl::GEM_ATKDOWN_SENDER || targetKey == PlayerControl::GEM_DEFDOWN_SENDER;
    // Tested before the plain boss case, which would also match. Owners other than a boss or a
    // player get no panel.
    if (objType == OBJ_TYPE::BOSS && isEnemyStack) {
        DescribeEnemyStack();
    } else if (objType == OBJ_TYPE::BOSS) {
        UiManager::Instance->bossBuffTag->SetBuffDesc(buffData->nameKey, Description(), targetKey, caster);
    } else if (objType == OBJ_TYPE::PLAYER) {
        Describe(buffData->nameKey, Description(), targetKey, caster);
    }
}

// The name shows this slot's own coefficient, the description the cap for its sender: an offset of
// 0.12 puts 12 in the name. Both texts are already formatted, hence SetBuffDescText rather than
// SetBuffDesc, which is given a name key.
void BuffSlot::DescribeEnemyStack() const {
    const float cap = targetKey == PlayerControl::GEM_ATKDOWN_SENDER ? PlayerControl::GEM_ATKDOWN_CAP
                                                                     : PlayerControl::GEM_DEFDOWN_CAP;
    UiManager::Instance->bossBuffTag->SetBuffDescText(
        Utility::FmtSafe(UiManager::GetText(buffData->nameKey), RoundToInt(offset * 100)),
        Utility::FmtSafe(UiManager::GetText("GemOpt_EnemyStackDesc"), RoundToInt(cap * 100)), targetKey, caster);
}

void BuffSlot::OnClickFeverBuff() {
    const std::string text = Format(UiManager::GetText("UI_Fever_Description1"), kFeverPercent, kFeverPercent);
    Describe("UI_PURIFY", text, kFeverDescKey, HeroName());
}

void BuffSlot::OnClickHotTimeGoldUpBuff() {
    // The title key is asked for at the tap, not stored when the icon is made.
    Describe(HotTimeExtra::TitleKeyNow(), UiManager::GetText("HotTime_Buff_Disconnected1"), kHotTimeGoldDescKey,
             HeroName());
}

void BuffSlot::OnClickHotTimeDropRateUpBuff() {
    Describe(HotTimeExtra::TitleKeyNow(), UiManager::GetText("HotTime_Buff_Disconnected2"), kHotTimeDropDescKey,
             HeroName());
}

void BuffSlot::OnClickGoblinIcon() {
    // No sender is named, and the panel goes straight below the icon instead of to the default
    // offset.
    Describe("Monster_name_Goblin_Smile_A", UiManager::GetText("TreasureGoblin_announcement"), kGoblinDescKey, "",
             {0, -152});
}

void BuffSlot::Describe(const std::string& nameKey, const std::string& description, int descriptionKey,
                        const std::string& sender, Vec2 panelOffset) const {
    UiManager& hud = *UiManager::Instance;
    // The panel is placed relative to the tapped slot: from (100, 0), the default offset gives
    // (-160, -165). Without a panel object only the move is skipped.
    if (hud.BuffDescObj) hud.BuffDescObj->SetLocalPosition(node->LocalPosition() + Vec3(panelOffset));
    hud.SetBuffDesc(nameKey, description, descriptionKey, sender);
}

}  // namespace vorlane
