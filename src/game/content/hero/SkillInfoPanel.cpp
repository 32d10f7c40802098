// The skill panel's view of one skill, and its level-ups, awakenings and resets. Each level-up and awakening saves
// what it spent with what it bought; closing the details renews and logs them together.
#include "game/actions/NetworkManager.h"
#include "game/battle/actors/PlayerControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/hero/SkillGrowth.h"
#include "game/content/hero/UISkill.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/GuideTapHooks.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Tables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/stats/talents/SkillDmgPassive.h"
#include "game/stats/talents/SkillLevelExt.h"
#include "game/stats/talents/SkillReset.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kFadeSeconds = 0.1f;
constexpr int kGold = ToInt(GOODS_TYPE::GOLD);
constexpr int kLevelUpGuideKey = 11;
constexpr int kAwakenGuideKey = 1;
constexpr Color kEnabledText = Color::Hex(0xfbe5d4);
constexpr Color kDisabledText{0.75f, 0.75f, 0.75f};

void Enable(Button& button, bool enabled) {
    button.SetInteractable(enabled);
    button.label->SetColor(enabled ? kEnabledText : kDisabledText);
}

std::string HeldOfNeeded(int held, int needed) {
    return UISkill::NumByNum(held, needed, "f7e986", "ff6c4a", "92f136");
}

// The bonus is the coefficient per awakening times the count, as a percentage: 0.05 at 3
// awakenings shows 15. A row without a damage coefficient uses the first coefficient of its buff,
// or zero when it has no buff row. Passive skills get an empty line.
std::string AwakeningLine(const Tables::Skill& row, int awakenings) {
    if (SkillDmgPassive::IsPassive(row.key)) return {};

    float perStep = row.AwakeningCoefficient;
    if (row.DamageCoefficient <= 0) {
        const Tables::BuffData* buff = Tables::BuffData::Get(row.BuffKey);
        perStep = buff ? ValueAt(buff->AwakeningCoefficient, 0) : 0;
    }
    return UiManager::GetText("UI_SKillAwackText_Current") +
           Utility::FmtSafe(UiManager::GetText("UI_SKILL_AWKAE_INFO_3"), awakenings,
                            UiManager::GetText(Format("awakeingDescription_{0}", row.AwakeningDescription)),
                            perStep * static_cast<float>(awakenings) * 100);
}

void SpendGold(Growth::SpendLog& log, std::int64_t gold) {
    // The balance is read for the log before AddGoods lowers it; in the other order the log would
    // start from the amount left over.
    Growth::RecordSpend(log, kGold, Growth::Balance(kGold), gold);
    AccountManager::Instance()->AddGoods(kGold, -gold);
}

/// Saves the skills and the goods. Inside a step's transaction, with the materials it spent, so that a kill keeps all
/// of the step or none of it, whatever else saves the goods or the materials while the panel is open.
void SaveStep() {
    LocalDataManager& store = *LocalDataManager::Instance();
    store.SaveSkills();
    store.SaveGoods();
}

/// What a skill grants while it is owned depends on its level and its awakenings.
void RecalculateHoldingEffects() {
    AccountManager::Instance()->CalculateRetentionConstantOption(RETENTIONOPTION_TYPE::SKILL, true);
}

std::string ResetCaption() {
    return UiText::Get("UI_SKILL_RESET_BTN", "초기화", "Reset");
}

std::string ResetAllCaption() {
    return UiText::Get("UI_SKILL_RESET_ALL_BTN", "전체 초기화", "Reset All");
}

/// Asks before resetting `skills`, or says why that cannot be done.
/// @param question takes `subject`, the books used and refunded, the cost, and the reset materials held.
void OfferReset(const std::vector<SkillReset::SkillPtr>& skills, int cost, const std::string& caption,
                const std::string& question, const std::string& subject, UISystem::Action reset) {
    UISystem& system = *UISystem::Instance;
    // Looking at the first skill is enough because the callers pass either one skill or the list
    // from ResettableAll.
    if (skills.empty() || !SkillReset::Resettable(skills.front())) {
        system.SetMsg(UiText::Get("UI_SKILL_RESET_NONE", "초기화할 스킬이 없습니다. (Lv.2 이상만 가능)",
                                  "No skill to reset. (Lv.2 or higher only)"));
    } else if (SkillReset::Have() < cost) {
        system.SetMsg(SkillReset::NeedMsg(cost));
    } else {
        const std::string text =
            Utility::FmtSafe(question, subject, ToText(SkillReset::BooksUsedAll(skills), "#,0"),
                             ToText(SkillReset::RefundAll(skills), "#,0"), cost, SkillReset::Have());
        system.OpenChoicePopup(caption, text, std::move(reset), nullptr, caption,
                               UiText::Get("UI_SKILL_RESET_CANCEL", "취소", "Cancel"));
    }
}

std::string ResetText(std::string_view key) {
    return SkillReset::PctText(UiManager::GetText(key));
}

}  // namespace

// ---- Showing a skill ----

void UISkill::SetSkillInfoPanel(std::shared_ptr<SkillInfo> skill, bool isOn) {
    if (!skill) return;
    // Set before the row is checked, so the index changes even for a skill without a row, while
    // the details keep the skill they had.
    SelectSkillListIndex = skill->key;
    const Tables::Skill* row = Tables::Skill::Get(skill->key);
    if (!row) return;

    // The skill and its row are replaced together, because FillInfoPanel dereferences both after a
    // check of the skill alone at most. The parameter is empty after the move, so the code below
    // takes the key from the row.
    SelectSkillInfo = std::move(skill);
    SelectSkillTable = row;
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->CilckSlotChecker(row->key);
    GuideTapHooks::SkillSlotClicked(row->key);
    FillInfoPanel();
    // Without isOn the contents are still refilled, but this call does not fade the panel in.
    if (isOn) TweenAlpha::Begin(InfoPanel->node, kFadeSeconds, 1);
}

void UISkill::UpdateInfo() {
    // Closing the details clears the selection, so a refresh that comes afterwards finds nothing
    // to fill and leaves the widgets alone.
    if (SelectSkillInfo) FillInfoPanel();
}

void UISkill::FillInfoPanel() {
    const SkillInfo& skill = *SelectSkillInfo;
    const Tables::Skill& row = *SelectSkillTable;
    SetShown(InfoGetBG, !skill.isGet);
    detail.Show(row, skill);
    InfoPanelRetentionOptionTxt->SetText(RetentionLine(row, skill, "becebd"));
    // Index 0 holds the skill as it is and index 1 the step ahead: with 2 awakenings the two
    // awakening lines are worked out for 2 and 3.
    for (const int ahead : {0, 1}) {
        InfoPanelSkillDescTxts.at(ahead)->SetText(SkillDescription::Detail(row, ahead == 1));
        InfoPanelSkillAwakeCountTxts.at(ahead)->SetText(AwakeningLine(row, skill.AwakenCount + ahead));
    }
    SkillDmgPassive::ApplyEquipButtonLabel(InfoPanelEquipedButtonTxt, row.key);
    ShowLevelOffer(skill);
    ShowAwakenOffer(skill);
    RefreshResetButton();
}

void UISkill::ShowLevelOffer(const SkillInfo& skill) {
    InfoPanelSkillCurrentLevelTxt->SetText(Format(UiManager::GetText("UI_SKILL_DETAIL_LEVEL"), skill.level));
    InfoPanelSkillMaxLevelTxt->SetText(
        Format(UiManager::GetText("UI_SKILL_DETAIL_MAX_LEVEL"), SkillGrowth::LevelCap(skill)));

    // Without a next level, the first one's price still names the material.
    const Tables::InGamePrice* price = SkillGrowth::LevelPrice(skill);
    const Tables::InGamePrice* named = price ? price : SkillGrowth::LevelPrice({.key = skill.key, .level = 1});
    const int materialKey = named ? ValueAt(named->demandItemKey, 0) : 0;
    if (const Tables::Material* material = Tables::Material::Get(materialKey)) {
        InfoPanelMaterialTxt->SetText(UiManager::GetText(material->MaterialName));
        InfoPanelMaterialIcon->SetSprite(material->MaterialIcon);
    }

    const std::int64_t gold = price ? SkillLevelExt::GoldOf(price) : 0;
    InfoPanelSkillUpgradePieceTxt->SetText(
        price ? HeldOfNeeded(UIInventory::MaterialHeld(materialKey), ValueAt(price->demandItemQty, 0)) : "[f7e986]Max");
    InfoPanelLevelUpButton->SetCost(Growth::GoodsIcon(kGold), price ? ToText(gold, "#,0") : "-",
                                    Growth::CanPay(kGold, gold));
    // The text above shows just the first material, while CanLevelUp tests all of them, ownership
    // and the level cap. The button can therefore be disabled although the amounts on show would
    // suffice.
    Enable(*InfoPanelLevelUpButton, SkillGrowth::CanLevelUp(skill));
    // The mark copies the button's state, so Enable has to run first.
    SetShown(InfoLevelupNoti, InfoPanelLevelUpButton->IsInteractable());
}

void UISkill::ShowAwakenOffer(const SkillInfo& skill) {
    const Tables::InGamePrice* price = SkillGrowth::AwakenPrice(skill);
    // Without a price the skill is fully awakened: the cost reads "-" and the piece text switches
    // from held-of-needed to the number owned.
    const int gold = price ? price->demandGoodsQty : 0;
    InfoPanelSkillBottomSkillPieceTxt->SetText(
        price ? HeldOfNeeded(skill.Piece, price->demandPieceQty)
              : "[f7e986]" + Utility::FmtSafe(UiManager::GetText("UI_PIECE_MAX_OWNED"), skill.Piece));
    InfoPanelAwakeButton->SetCost(Growth::GoodsIcon(kGold), price ? ToText(gold, "#,0") : "-",
                                  Growth::CanPay(kGold, gold));
    Enable(*InfoPanelAwakeButton, SkillGrowth::CanAwaken(skill));
    SetShown(InfoNoti, InfoPanelAwakeButton->IsInteractable());
}

void UISkill::RefreshResetButton() {
    InfoPanelResetButton->SetText(ResetCaption());
    Enable(*InfoPanelResetButton, SkillReset::Resettable(SelectSkillInfo));
    ResetAllButtonTxt->SetText(ResetAllCaption());
}

// ---- Growing it ----

void UISkill::PressLevelUpBtnPress() {
    // The first level is bought at once on the press. While the button stays down, OnFixedStep
    // asks levelUpPress.Step() when to buy the next one.
    levelUpPress.pressed = true;
    SkillLevelUp();
}

void UISkill::OnFixedStep() {
    if (levelUpPress.Step()) SkillLevelUp();
}

// Buys one level, both for the press itself and for its repeats. A refusal releases the press, so
// that holding the button does not raise the same toast again and again.
void UISkill::SkillLevelUp() {
    // The local pointer keeps the skill alive even if the selection changes during the calls
    // below.
    const std::shared_ptr<SkillInfo> skill = SelectSkillInfo;
    const Tables::InGamePrice* price = skill ? SkillGrowth::LevelPrice(*skill) : nullptr;
    if (!price || !SkillGrowth::CanLevelUp(*skill)) {
        levelUpPress.Release();
        if (!price) return;
        // At level 20 with one awakening the cap is 10 * 2 = 20, so the toast says the level is
        // full. Any other refusal with a price gets the cost toast.
        const bool atCap = skill->level >= SkillGrowth::LevelCap(*skill);
        UISystem::Toast(atCap ? "UI_COLLEAGUE_CURRENT_LEVEL_FULL" : "UI_NOT_ENOUGH_COST");
        return;
    }

    {
        // The scope lasts until the closing brace, so the materials, the gold and the new level
        // belong to one transaction. SaveStep must stay inside it, and the redraw can wait until
        // it has ended.
        const auto whole = SaveTransaction::Scope();
        for (std::size_t i = 0; i < price->demandItemKey.size(); ++i) {
            const int key = price->demandItemKey[i];
            const int count = ValueAt(price->demandItemQty, i);
            // Recorded before UseMaterial, so that the held amount in the log is the one from
            // before the spending.
            Growth::RecordSpend(UseLevelUpGoodsKeyDic, key, UIInventory::MaterialHeld(key), count);
            UIInventory::Instance->UseMaterial(Tables::Material::Get(key), count, "스킬");
        }
        SpendGold(UseLevelUpGoodsKeyDic, SkillLevelExt::GoldOf(price));
        // The price was looked up for the old level, as its key contains the level. Looking it up
        // again after this line would give the cost of the following level.
        ++skill->level;
        SaveStep();
    }
    // Counts the levels bought since the last commit; closing the details hands the total to
    // CommitLevelUps.
    ++levelUpCount;
    if (SkillDmgPassive::IsPassive(skill->key)) SkillDmgPassive::Invalidate();
    ShowGrowth();
}

// Awakening is paid in the skill's own pieces and gold, and has a spend log separate from that of
// the level-ups. Without a price it returns silently, and when CanAwaken refuses it shows the cost
// toast.
void UISkill::OnClickSkillAwake() {
    const std::shared_ptr<SkillInfo> skill = SelectSkillInfo;
    const Tables::InGamePrice* price = skill ? SkillGrowth::AwakenPrice(*skill) : nullptr;
    if (!price) return;
    if (!SkillGrowth::CanAwaken(*skill)) {
        UISystem::Toast("UI_NOT_ENOUGH_COST");
        return;
    }

    {
        const auto whole = SaveTransaction::Scope();
        Growth::RecordSpend(UseAwakeGoodsKeyDic, skill->key, skill->Piece, price->demandPieceQty);
        skill->Piece -= price->demandPieceQty;
        ++skill->AwakenCount;
        SpendGold(UseAwakeGoodsKeyDic, price->demandGoodsQty);
        SaveStep();
    }
    ++awakeCount;

    ShowGrowth();
    // Counted here on the click, whereas level-ups are counted as a batch when their commit calls
    // back.
    Growth::CountGuideMission(GUIDE_MISSION_TYPE::AWAKE, kAwakenGuideKey);
    // Must come after AwakenCount has gone up, because the panel works out both level ranges from
    // the new count.
    OpenAwakeInfoPanel(*skill);
}

// Shared by level-ups and awakenings. It is called after the step's transaction, when the skill
// and the balances already hold their new values.
void UISkill::ShowGrowth() {
    UpdateInfo();
    UpdateSkillInfo();
    CurrentInfo();
    UiManager::SetSkeletonAnimation(EffectAni, "animation", false);
}

void UISkill::OpenAwakeInfoPanel(const SkillInfo& skill) {
    constexpr int kSpan = SkillGrowth::kLevelsPerAwakening;
    // Expects the count after the awakening, so at least 1. With a count of 1 the old cap is 10:
    // the range before is Lv.1 ~ Lv.10, as max keeps it from starting at 0, and the range after is
    // Lv.11 ~ Lv.20.
    const int oldCap = kSpan * skill.AwakenCount;

    TweenAlpha::Begin(AwakeInfoPanelObj->node, 0, 1);
    AwakePanelSkillSlot->SetSlotInfo(skill.key);
    // The row is dereferenced unchecked; SetSkillInfoPanel selects no skill without one.
    AwakePanelskillName->SetText(UiManager::GetText(Tables::Skill::Get(skill.key)->SkillName));
    AwakePanelskillCurrentLevel->SetText(Format(UiManager::GetText("SkillAwakening_DETAIL_LEVEL"), skill.level));
    AwakePanelskillBeforeLevelRange->SetText(Format("Lv.{0} ~ Lv.{1}", std::max(oldCap - kSpan, 1), oldCap));
    AwakePanelskillAfterLevelRange->SetText(Format("Lv.{0} ~ Lv.{1}", oldCap + 1, oldCap + kSpan));
    UiManager::SetSkeletonAnimation(AwakeEffect, "animation", false);
}

void UISkill::CloseAwakeInfoPanel() {
    TweenAlpha::Begin(AwakeInfoPanelObj->node, kFadeSeconds, 0);
    SetShown(AwakeEffect, false);
}

// ---- Committing ----

void UISkill::OnClickCloseSkillInfoPanel() {
    // The selection is cleared first, and the local pointer keeps the skill for the commits below.
    const std::shared_ptr<SkillInfo> shown = std::exchange(SelectSkillInfo, nullptr);
    SelectSkillTable = nullptr;
    TweenAlpha::Begin(InfoPanel->node, 0, 0);
    levelUpPress.Release();
    isSelectSkill = false;
    HideHighlights();

    // Both counters stay at zero unless something was bought, so merely looking at a skill sends
    // nothing. One closing can commit level-ups and awakenings alike.
    if (shown && levelUpCount > 0) CommitLevelUps(*shown);
    if (shown && awakeCount > 0) CommitAwakenings(shown);
}

void UISkill::CommitLevelUps(const SkillInfo& skill) {
    // Zeroed before the request goes out, so another closing cannot send the same levels again.
    // The callback gets its own copy, since the member no longer holds the number.
    const int count = std::exchange(levelUpCount, 0);
    const auto saved = Bind([this, count] {
        Growth::CountGuideMission(GUIDE_MISSION_TYPE::ENHANCE_OR_LEVELUP, kLevelUpGuideKey, count);
        RecalculateHoldingEffects();
        GameManager::UseItemSaveLog(UseLevelUpGoodsKeyDic, "스킬 레벨업");
    });
    NetworkManager::Instance()->LevelUpSkill(skill.key, count, saved);
}

void UISkill::CommitAwakenings(const std::shared_ptr<SkillInfo>& skill) {
    // The number itself is not needed further: the guide mission was counted on each click, and
    // the request carries the skill with its new count.
    awakeCount = 0;
    const auto saved = Bind([this] {
        RecalculateHoldingEffects();
        GameManager::UseItemSaveLog(UseAwakeGoodsKeyDic, "스킬 각성");
        // Comes after the holding effects are recalculated, and is skipped unless both the game
        // manager and the player exist.
        if (GameManager::Instance && PlayerControl::Instance) GameManager::Instance->CalculateTeamPower();
    });
    NetworkManager::Instance()->RenewalSkill({skill}, saved);
}

// ---- Resetting ----

void UISkill::OnClickResetSkill() {
    if (!SelectSkillInfo) return;

    // Captures the skill itself, so the confirmation applies to the one the question was about,
    // even if the details have since closed or moved to another.
    const auto reset = Bind([this, skill = SelectSkillInfo] {
        // Read before ResetOne changes the skill, because the final message reports the books that
        // had gone into it.
        const std::int64_t used = SkillReset::BooksUsed(skill);
        std::int64_t refund = 0;
        std::string refusal;
        // The reset can still be refused at this point, after OfferReset's checks. The refusal is
        // shown and AfterReset is skipped.
        if (!SkillReset::ResetOne(skill, refund, refusal)) return UISystem::Instance->SetMsg(refusal);
        AfterReset(used, refund);
    });
    OfferReset({SelectSkillInfo}, SkillReset::COST_ONE, ResetCaption(), ResetText("UI_SKILL_RESET_CONFIRM"),
               UiManager::GetText(SelectSkillTable->SkillName), reset);
}

void UISkill::OnClickResetAllSkills() {
    const std::vector<SkillReset::SkillPtr> levelled = SkillReset::ResettableAll();
    // The total is worked out while the question is being built, since after ResetAll the skills
    // no longer have the levels it is based on.
    const auto reset = Bind([this, used = SkillReset::BooksUsedAll(levelled)] {
        int count = 0;
        std::int64_t refund = 0;
        std::string refusal;
        if (!SkillReset::ResetAll(count, refund, refusal)) return UISystem::Instance->SetMsg(refusal);
        AfterReset(used, refund);
    });
    // An empty list needs no check here; OfferReset answers it with the message that there is
    // nothing to reset.
    OfferReset(levelled, SkillReset::COST_ALL, ResetAllCaption(), ResetText("UI_SKILL_RESET_ALL_CONFIRM"),
               ToText(levelled.size()), reset);
}

// Runs after a successful reset of one skill or of all. The holding effects are recalculated
// directly, without waiting for a callback as the commits do, and then the details and the list
// are redrawn.
void UISkill::AfterReset(std::int64_t booksUsed, std::int64_t refund) {
    UISystem::Instance->OpenInformationPopup(
        "UI_ALARM",
        Utility::FmtSafe(ResetText("UI_SKILL_RESET_DONE"), ToText(booksUsed, "#,0"), ToText(refund, "#,0")));
    RecalculateHoldingEffects();
    UpdateInfo();
    UpdateSkillInfo();
    CurrentInfo();
}

}  // namespace vorlane
