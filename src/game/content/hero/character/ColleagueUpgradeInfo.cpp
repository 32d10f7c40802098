/*
 * Draws what a growth step gave: one line of gains that fades away, and a popup that sets the old
 * level cap beside the new one. Create builds the line hidden, and both LevelUp overloads first
 * run Init, which shows it and clears its text, then fill in figures from the tables. The popup
 * builds its widgets once in BuildLayout, and OpenUpgradeInfoPanel fills them from a Companion.
 * That companion has to be awakened already, because the old cap is worked out backwards from the
 * present one.
 */
#include "game/content/hero/character/ColleagueUpgradeInfo.h"

#include "base/Format.h"
#include "game/content/hero/character/Companion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {

// The component sits on the plate's own node, so the tweens in Init fade the background and the
// text together. The text is 16 narrower than the plate, so a width of 432 leaves 416 for it.
Ref<ColleagueUpgradeInfoSlot> ColleagueUpgradeInfoSlot::Create(Ref<Node> parent, Vec2 position, float width) {
    // Opaque, since it lies over another line for its two seconds.
    const auto plate =
        Theme::Image(parent, "LevelUpInfo", "ui_round", {position, {width, 40}}).Tint(Theme::kNavy).Hidden();
    const Ref<ColleagueUpgradeInfoSlot> slot = plate->node->Add<ColleagueUpgradeInfoSlot>();
    slot->ColleagueDetailStatTxt = Theme::Body(plate, "Gains", "", {0, 0, width - 16, 32});
    return slot;
}

void ColleagueUpgradeInfoSlot::Init() {
    constexpr float kShownSeconds = 1;
    constexpr float kFadingSeconds = 1;
    // A tween of no length puts the alpha back to 1 at once. Without it, a line that had already
    // faded out would stay invisible when shown again. The second tween waits one second, then
    // fades for one more.
    TweenAlpha::Begin(node, 0, 1);
    TweenAlpha::Begin(node, kFadingSeconds, 0, kShownSeconds);
    node->SetActive(true);
    ColleagueDetailStatTxt->SetText("");
}

void ColleagueUpgradeInfoSlot::LevelUp(const Companion& target) {
    Init();
    const Tables::Party* row = target.Row();
    if (!row) return;
    ColleagueDetailStatTxt->SetText(
        Format("[c6b4a2]▲{0} {1:#,0}", UiManager::GetText("UI_CHARACTER_ATTACK"), row->AttackIncrease) +
        Format("  ▲{0} {1}", UiManager::GetText("UI_CHARACTER_CRI_RATE"),
               Utility::PercentText(row->CriticalRateIncrease, "#,0.#")) +
        Format("  ▲{0} {1:0.#,0}[-]", UiManager::GetText("UI_CHARACTER_CRI_DAMAGE"),
               row->CriticalDamageIncrease * 100));
}

void ColleagueUpgradeInfoSlot::LevelUp(const SkillInfo& target) {
    Init();
    const Tables::Skill* skill = Tables::Skill::Get(target.key);
    if (!skill) return;

    const AccountManager& account = *AccountManager::Instance();
    std::string name;
    float value = 0;
    // A skill that deals damage reports its damage coefficient, even if it carries a buff too.
    // Only a pure buff skill goes on to the buff's own numbers.
    if (skill->BuffKey == 0 || skill->AddDamageCoefficient != 0) {
        name = UiManager::GetText("StatIndex_15");
        value = account.GetSkillCoefficient(skill, skill->key, true);
    } else if (const Tables::BuffData* buff = Tables::BuffData::Get(skill->BuffKey);
               buff && !buff->targetStat.empty()) {
        // A buff can change several stats, but the line has room for one, so the last is taken:
        // with three entries, index 2. The same index reads referenceStat, so the two lists must
        // run in step.
        const int last = static_cast<int>(buff->targetStat.size()) - 1;
        name = UiManager::GetText(Format("StatIndex_{0}", ValueAt(buff->referenceStat, last)));
        value = account.GetBuffCoefficient(buff, last, buff->key, true);
    }
    ColleagueDetailStatTxt->SetText(Format("[c6b4a2]▲{0} {1}", name, Utility::PercentText(value, "#,0.00")));
}

void UIColleagueUpgradePanel::BuildLayout() {
    backPanel = Theme::Dim(this, CLICK(ManagerClosePopup));
    const auto frame = Theme::Frame(this, "Frame", {0, 0, 480, 320});
    ColleagueIcon = Theme::Icon(frame, "Icon", "", {0, 72}, 128);
    ColleagueIconName = Theme::Body(frame, "Name", "", {0, -16, 432, 32});
    const auto maxLevels = UiParts::BeforeAfter(frame, {0, -64, 352, 32});
    PrevMaxLevel = maxLevels.before;
    CurMaxLevel = maxLevels.after;
    LevelUpInfoSlot = ColleagueUpgradeInfoSlot::Create(frame, {0, -116}, 432);
}

void UIColleagueUpgradePanel::OpenUpgradeInfoPanel(const Companion& target) {
    FadeIn();
    const Tables::Party* row = target.Row();
    if (!row) return;

    const std::string_view color = CompanionGradeColor(row->Grade);
    if (!color.empty()) ColleagueIconName->SetText(Format("[{0}]{1}[-]", color, target.Name()));
    ColleagueIcon->SetSprite(row->Icon);
    // With an AwakenCount of 3 after the awakening, MaxLevel() is 40, so the labels read Lv.30 and
    // Lv.40.
    PrevMaxLevel->SetText(Format("Lv.{0}", target.MaxLevel() - Companion::kLevelsPerStep));
    CurMaxLevel->SetText(Format("Lv.{0}", target.MaxLevel()));
}

void UIColleagueUpgradePanel::PopupClose() {
    constexpr float kSeconds = 0.1f;
    TweenAlpha::Begin(node, kSeconds, 0);
}

}  // namespace vorlane
