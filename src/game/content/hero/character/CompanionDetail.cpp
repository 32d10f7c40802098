// The panel that shows one companion in full.
#include "base/Format.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/character/ColleagueUpgradeInfo.h"
#include "game/content/hero/character/Companion.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/smithy/ImmortalIcons.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudText.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Color kOfferedCaption = Color::Hex(0xFBE5D4);
constexpr Color kRefusedCaption = Color::Hex(0xb0b0b0);

/// By kCompanionStats.
constexpr std::array kStatFormats = {"[c6b4a2]{0:#,0}", "{0}", "{0}", "[c6b4a2]{0}", "{0:#,0}[-]"};
/// By kCompanionStats: the rates, which take the percent sign where the player's language sets it.
constexpr std::array kStatIsRate = {false, true, true, true, false};
// Without the thousands separator that a mercenary's value gets: 1250 reads "1250" here and
// "1,250" there.
constexpr const char* kPetCriticalDamageFormat = "{0:#0}[-]";

/// The owned record that lies `dir` places from the one with that key, or from the first. Null when none is owned.
template <class Record>
std::shared_ptr<Record> OwnedNeighbour(RecordList<Record> list, int key, int dir) {
    // The list came by value, so dropping the unowned records leaves the account's own list as it
    // was.
    std::erase_if(list, [](const auto& record) { return !record->isGet; });
    if (list.empty()) return nullptr;
    const auto found = std::ranges::find(list, key, &Record::Key);
    const std::ptrdiff_t index = found == list.end() ? 0 : found - list.begin();
    // The size is added first because % keeps the sign in C++. With five owned, one step back from
    // the first is (5 + 0 - 1) % 5 = 4, the last; one step on from the last is (5 + 4 + 1) % 5 =
    // 0. A `dir` below minus the size would still go negative. The return above keeps the divisor
    // from being zero.
    return list.at((std::ssize(list) + index + dir) % std::ssize(list));
}

}  // namespace

// The setters below keep at most one of the two targets set. With neither set, this gives an empty
// mercenary handle, whose Row() is null.
Companion UICharInfo::Target() const {
    return targetPet && !targetMer ? Companion(targetPet) : Companion(targetMer);
}

void UICharInfo::SetColleagueDetailInfo(std::shared_ptr<MercenaryInfo> _target, bool isOn) {
    // An empty record, or one without a table row, leaves the panel as it was. MoveColleagueDetail
    // counts on this when OwnedNeighbour finds nobody.
    if (!Companion(_target).Row()) return;
    AccountManager& account = *AccountManager::Instance();
    // For the mercenary in the party, the account's pointer is moved to the record shown here, so
    // that both use the same object. This has to come before the move below empties _target.
    if (account.IsEquipMer(_target->Key())) account.Mercenary = _target;
    targetMer = std::move(_target);
    targetPet = nullptr;
    SetShown(EffectAni, false);
    RefillDetail(isOn);
}

void UICharInfo::SetColleagueDetailInfo(std::shared_ptr<PetInfo> _target, bool isOn) {
    if (!Companion(_target).Row()) return;
    targetPet = std::move(_target);
    // Target() prefers a mercenary, so one left set here would hide the pet.
    targetMer = nullptr;
    RefillDetail(isOn);
}

// Fills every part of the panel from the current target. `isOn` marks an opening: only then does
// the panel go back to its first tab and fade in. Paging passes false and so keeps the tab that
// the player is reading.
void UICharInfo::RefillDetail(bool isOn) {
    const Companion shown = Target();
    TargetColleagueTb = shown.Row();
    if (isOn) {
        OnClickColleagueSkillInfoTab(ColleagueSkillInfoObjList.front()->Name());
        TweenAlpha::Begin(ColleagueInfoPanel->node, kFadeSeconds, 1);
        EnsureColleagueNavButtons();
    }
    ShowDetailCard(shown);
    ShowDetailStats(shown);
    ShowDetailAwakening(shown);
    ShowDetailLevelUp(shown);
    if (UIGuideMisstion::Instance) UIGuideMisstion::Instance->CilckSlotChecker(shown.Key());
}

void UICharInfo::ShowDetailCard(const Companion& shown) {
    std::string name = Format(shown.IsPet() ? " Lv.{0} " : " [F4CB90]Lv.{0} [-]", shown->Level);
    if (!shown.NameColor().empty()) name += Format("[{0}]{1}[-]", shown.NameColor(), shown.NameWithGrade());
    ColleagueNameTxt->SetText(name);

    ColleagueImg->SetSprite(shown.Row()->Stand_Image);
    ColleagueJobBg->SetSprite(shown.Backdrop());
    ColleagueJobIcon->SetSprite(shown.JobIcon());
    ColleagueAwakenCountTxt->SetText(ToText(shown->AwakenCount));
    ColleaguePowerValueTxt->SetText(Utility::ToPowerString(shown.Power()));
    ColleagueEqupTxt->SetText(UiManager::GetText(shown.IsJoined() ? "UI_COLLEAGUE_DETACH" : "UI_COLLEAGUE_JOIN"));

    SetShown(ColleagueJoinObj, shown.IsJoined());
    SetShown(GetBG, !shown->isGet);
    SetShown(ColleagueJobIcon, !shown.IsPet());
    SetShown(mercenaryLockBtnObj, !shown.IsPet());
    SetShown(petLockBtnObj, shown.IsPet());
}

void UICharInfo::ShowDetailStats(const Companion& shown) {
    for (std::size_t i = 0; i < kCompanionStats.size(); ++i) {
        const StatLine& line = kCompanionStats[i];
        const char* format =
            shown.IsPet() && line.stat == STAT::CRI_DMG ? kPetCriticalDamageFormat : kStatFormats.at(i);
        // The scale comes from the shared stat table. Attack speed has 100, so a stat of 1.2 is
        // shown as 120; the other lines keep their value.
        const double value = shown.OwnStat(line.stat) * line.scale;
        const bool isRate = format != kPetCriticalDamageFormat && kStatIsRate.at(i);
        // A rate becomes text first, which is why its format takes a plain "{0}" while the others
        // format the number itself.
        ColleagueStatValue.at(i)->SetText(isRate ? Format(format, Utility::PercentText(value)) : Format(format, value));
    }

    const Tables::Skill* skill = Tables::Skill::Get(shown.Row()->skill);
    ColleagueSkillImg->SetSprite(skill ? skill->SkillIcon : "");
    ColleagueSkillNameTxt->SetText(skill ? UiManager::GetText(skill->SkillName) : "");
    ColleagueSkillDescTxt->SetText(shown.SkillDescription());
    ResetDescScroll(ColleagueSkillDescTxt);

    const std::optional<std::string> bonus = shown.HoldingBonus();
    const std::string heading = UiManager::GetText("UI_Collection_Combination_RetentionCapability");
    // The label is written even when there is no bonus, or the previous companion's would remain.
    ColleagueRetentionOptionTxt->SetText(bonus ? Format("[feb63a]{0}[-]: [decebd]{1}[-]", heading, *bonus) : "");
}

void UICharInfo::ShowDetailAwakening(const Companion& shown) {
    ColleagueAwakePieceTitleTxt->SetText(
        UiManager::GetText(shown.IsPet() ? "UI_CHARACTER_PET_PIECE" : "UI_CHARACTER_MERCENARY_PIECE"));
    SetShown(ColleagueAwakeBtn, shown.CanAwaken());
    SetShown(ColleagueAwakeBtnOff, !shown.CanAwaken());

    // Takes away the stones of the companion shown before and centres the piece count. It must run
    // before ApplyImmortalAwakeLabel, which may bring the stones back, and before the return for a
    // fully awakened companion, which has none.
    ShowDetailStones(0);
    const std::optional<int> need = shown.PiecesNeeded();
    if (!need) return ColleagueAwakePieceValueTxt->SetText(HudText::Filled("UI_PIECE_MAX_OWNED", shown->PieceCount));
    ColleagueAwakePieceValueTxt->SetText(HeldOfNeeded(shown->PieceCount, *need));
    ApplyImmortalAwakeLabel(shown.Key(), shown.NextStep(), shown->PieceCount);
}

// Lays out the row for `need` stones. With some needed, the piece count moves left and narrows
// from 296 to 136 to make room for the icon and the number; with none, it has the row to itself.
void UICharInfo::ShowDetailStones(int need) {
    constexpr float kPiecesWithStones = -64;
    SetShown(ColleagueAwakeStoneIcon, need > 0);
    SetShown(ColleagueAwakeStoneTxt, need > 0);
    ColleagueAwakePieceValueTxt->node->SetLocalPosition({need > 0 ? kPiecesWithStones : 0, 20, 0});
    ColleagueAwakePieceValueTxt->SetSize({need > 0 ? 136.0f : 296.0f, 30});
    if (need <= 0) return;
    if (const Tables::Material* stone = Tables::Material::Get(Companion::kAwakeStoneKey)) {
        ImmortalIcons::Apply(ColleagueAwakeStoneIcon, stone->MaterialIcon);
    }
    const int held = CostumeRevealGate::StoneHave();
    ColleagueAwakeStoneTxt->SetText(Format("[{0}]{1:#,0}[-]/{2}", CountColor(held >= need), held, need));
}

// Replaces the plain count that ShowDetailAwakening has just written. Without a label from the
// gate, that count stays.
void UICharInfo::ApplyImmortalAwakeLabel(int partyKey, int nextStep, int pieceHave) {
    const std::optional<std::string> label = CostumeRevealGate::AwakeLabel(partyKey, nextStep, pieceHave);
    if (!label) return;
    // The label ends with the stones that the step takes. They stand beside the pieces with the stone's own icon,
    // in place of the label's coloured dot, which reads as a news mark.
    const std::string stones = CostumeRevealGate::AwakeStoneSuffix(partyKey, nextStep);
    // The suffix is cut only when the label really ends with it; otherwise the whole label is
    // shown and the stone widgets stay hidden.
    if (stones.empty() || !label->ends_with(stones)) return ColleagueAwakePieceValueTxt->SetText(*label);
    ColleagueAwakePieceValueTxt->SetText(label->substr(0, label->size() - stones.size()));
    ShowDetailStones(CostumeRevealGate::AwakeStone(partyKey, nextStep));
}

// Goes through the cases in order: no usable price, nothing left to buy, then a real offer. The
// first two switch the button off through `offer`, which sets the button, its caption colour and
// both cost texts together so that they can't disagree.
void UICharInfo::ShowDetailLevelUp(const Companion& shown) {
    ColleagueLevelImg->SetSprite(shown.IsPet() ? "com_item_a001" : "com_item_a003");
    ColleagueCurrentLevelTxt->SetText(HudText::Filled("UI_COLLEAGUE_CURRENT_LEVEL", shown->Level));
    ColleagueMaxLevelTxt->SetText(HudText::Filled("UI_COLLEAGUE_MAX_LEVEL", shown.MaxLevel()));

    const auto offer = [this](bool isOffered, std::string_view cost, std::string_view materials) {
        ColleagueLevelUpBtn->SetInteractable(isOffered);
        ColleagueLevelUpTxt->SetColor(isOffered ? kOfferedCaption : kRefusedCaption);
        ColleagueLvUpNeedCostTxt->SetText(cost);
        ColleagueAwakePowerStoneValueTxt->SetText(materials);
    };

    // Must come before LevelUpPrice, which looks its row up in this table.
    DataTableLoader::EnsureDeferredTable("InGamePrice");
    // A record at level 0 is priced as level 1.
    const Tables::InGamePrice* price = shown.LevelUpPrice(std::max(shown->Level, 1));
    // This check stands ahead of the front() calls below, since front() on an empty list is
    // undefined behaviour.
    if (!IsLevelUpCostValid(price)) return offer(false, "-", "-");

    const int materialKey = price->demandItemKey.front();
    if (const auto* goods = Tables::Goods::Get(price->demandGoodsType))
        ColleagueLvUpNeedCostImg->SetSprite(goods->GoodsIcon);
    if (const auto* material = Tables::Material::Get(materialKey)) {
        ColleagueAwakePowerStoneTitleTxt->SetText(UiManager::GetText(material->MaterialName));
    }
    const int need = price->demandItemQty.front();
    // A price row that asks for no material marks the end of levelling, so it reads "Max" rather
    // than a free level.
    if (need == 0) return offer(false, "Max", "Max/Max");

    const int held = UIInventory::MaterialHeld(materialKey);
    // Compares by value even if the two integers differ in signedness, where a plain >= could turn
    // a negative number into a huge one.
    const bool hasGold = std::cmp_greater_equal(AccountManager::Instance()->Gold, price->demandGoodsQty);
    // The button is offered even when gold or material falls short; the shortage shows only in the
    // colours. A mercenary's format skips the first argument, so only a pet's gold cost turns
    // green or red.
    offer(true, Format(shown.IsPet() ? "[{0}]{1:#,0}" : "{1:#,0}", CountColor(hasGold), price->demandGoodsQty),
          Format("[{0}]{1:#,0}[-]/{2:#,0}", CountColor(held >= need), held, need));
}

// Shows the page of that name and hides the others. The page's index also picks the tab, so
// detailTabs must list its tabs in the same order as the pages. A name that matches no page hides
// them all and leaves the tab selection alone.
void UICharInfo::OnClickColleagueSkillInfoTab(const std::string& _name) {
    for (int i = 0; i < std::ssize(ColleagueSkillInfoObjList); ++i) {
        const Ref<Node> page = ColleagueSkillInfoObjList[i];
        SetShown(page, page->Name() == _name);
        if (page->ActiveSelf()) detailTabs->Select(i);
    }
}

// Steps through the owned companions of the kind now shown, so paging never crosses from
// mercenaries to pets. With a single one owned, it comes round to itself.
void UICharInfo::MoveColleagueDetail(int dir) {
    // What the last one shown gained is no gain of the next.
    SetShown(levelUpGains, false);
    const AccountManager& account = *AccountManager::Instance();
    if (targetMer) {
        SetColleagueDetailInfo(OwnedNeighbour(account.MercenaryList, targetMer->Key(), dir), false);
    } else if (targetPet) {
        SetColleagueDetailInfo(OwnedNeighbour(account.PetList, targetPet->Key(), dir), false);
    }
}

}  // namespace vorlane
