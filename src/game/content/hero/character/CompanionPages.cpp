// The pages of the companions in the party, and the list of all companions.
#include "base/Format.h"
#include "game/actions/NetworkManager.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/hero/ColleagueSlot.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/character/Companion.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/LockContentManager.h"
#include "game/content/smithy/ImmortalIcons.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/tables/ProgressTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Label.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

using Cells = std::vector<Ref<ColleagueSlot>>;

// A page is in one of three states: filled, vacant and open, or vacant and shut. With no row the
// page shows EmptyTxtObj when unlocked and OpenTxtObj when locked; with a row both are hidden and
// InvenObj shows, whatever the lock says.
void ShowVacancy(const UICharInfo::CompanionPage& page, const Companion& joined) {
    const Ref<LockContentManager> locks = LockContentManager::Instance;
    const char* lockKey = joined.IsPet() ? "OpenParty_Pet" : "OpenParty_Mercenary";
    // With no lock manager the page counts as unlocked, so a vacant page then shows its empty text
    // and not a lock.
    const bool isUnlocked = !locks || locks->isOpen(lockKey);
    const bool isVacant = !joined.Row();
    SetShown(page.EmptyTxtObj, isVacant && isUnlocked);
    SetShown(page.OpenTxtObj, isVacant && !isUnlocked);
    // A shut page names the quest that opens it, in the words of the lock's own toast.
    const Ref<Node> note = page.OpenTxtObj ? page.OpenTxtObj->Find("Text") : nullptr;
    const Ref<Label> label = note ? note->Get<Label>() : nullptr;
    if (label && isVacant && !isUnlocked) {
        const Tables::Manager* row = Tables::Manager::Get(lockKey);
        // A lock without a row, or whose row has no text, falls back to the general locked
        // wording, so the note is never left blank.
        label->SetTextKey(row && !row->LockText.empty() ? std::string_view(row->LockText) : "UI_CHARINFO_LOCKED");
    }
    SetShown(page.InvenObj, !isVacant);
}

// Without a value from PiecesNeeded there is no further step to collect for, and the text reads
// "Max (12)" for 12 pieces held. The page must have a companion, which FillCompanionPage checks
// first.
void ShowPieces(const UICharInfo::CompanionPage& page, const Companion& joined) {
    const std::optional<int> need = joined.PiecesNeeded();
    page.PieceTxt->SetText(need ? HeldOfNeeded(joined->PieceCount, *need) : Format("Max ({0})", joined->PieceCount));
    // A key of 0 tells ApplyStoneRow that no stone is needed, which hides the stone's icon and
    // count at the last step.
    UICharInfo::ApplyStoneRow(page.PieceTxt, page.StoneIcon, page.StoneTxt, need ? joined.Key() : 0, joined.NextStep());
}

// Reads the companion's row unchecked, so it may run only after FillCompanionPage has returned for
// a vacant page. A skill missing from the table blanks the icon and the name.
void ShowSkill(const UICharInfo::CompanionPage& page, const Companion& joined) {
    const Tables::Skill* skill = Tables::Skill::Get(joined.Row()->skill);
    page.SkillTypeTxt->SetText(UiManager::GetText(joined.IsPet() ? "Pet_PassiveSkills" : "Mercenary_ActiveSkills"));
    page.SkillIcon->SetSprite(skill ? skill->SkillIcon : "");
    page.SkillNameTxt->SetText(skill ? UiManager::GetText(skill->SkillName) : "");

    // Every buff that ends refills the page, which must not pull the text from under the reader.
    const std::string description = joined.SkillDescription();
    if (description == page.SkillDescTxt->Text()) return;
    page.SkillDescTxt->SetText(description);
    UICharInfo::ResetDescScroll(page.SkillDescTxt);
}

// Pairs cells with records by index. The pool can be longer than the list: with 5 cells and 3
// records, cells 3 and 4 get no record and are hidden when the list is on. Records past the last
// cell would be skipped, so EnsureColleagueSlots has to run first.
template <class Record>
void FillCells(const Cells& cells, const RecordList<Record>& records, bool isOn) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const std::shared_ptr<Record> record = i < records.size() ? records[i] : nullptr;
        // Off, a cell's visibility stays as it is, while SetInfo below still refreshes what it
        // holds. A shown cell needs a record that the reveal gate does not hold back.
        if (isOn) SetShown(cells[i], record && !CostumeRevealGate::HideParty(record->Key(), record->isGet));
        if (record) cells[i]->SetInfo(record);
    }
}

// Looks at the marks on the cells, not at the records, so the answer is as fresh as the last fill
// of those cells.
bool AnyCanGrow(const Cells& cells) {
    return std::ranges::any_of(cells, [](const auto& cell) { return cell->NewIconObj->ActiveSelf(); });
}

}  // namespace

void UICharInfo::SetMerStatInfo() {
    FillCompanionPage(MerPage, AccountManager::Instance()->Mercenary);
}

void UICharInfo::SetPetStatInfo() {
    FillCompanionPage(PetPage, AccountManager::Instance()->Pet);
}

// Serves both kinds, and handles a vacant page first: the vacancy texts and the shared buttons are
// set either way, and everything after the early return may rely on a row.
void UICharInfo::FillCompanionPage(const CompanionPage& page, const Companion& joined) {
    if (!IsBuilt()) return;
    ShowVacancy(page, joined);
    const Tables::Party* row = joined.Row();
    // These buttons belong to the popup and not to one page. Only the page of the current tab may
    // set them, or a refill of the hidden pet page would grey the button under the mercenary's.
    if (currentTab == (joined.IsPet() ? kPetTab : kMercenaryTab)) {
        SetShown(DetailInfoBtn, row != nullptr);
        SetShown(AllUnequipBtn, row != nullptr);
        AutoEquipBtn->SetGreyed(row == nullptr);
    }
    if (!row) return;

    page.Img->SetSprite(row->Stand_Image);
    page.BG->SetSprite(joined.Backdrop());
    if (page.Job) page.Job->SetSprite(joined.JobIcon());
    page.AwakeCount->SetText(ToText(joined->AwakenCount));
    page.PowerTxt->SetText(Utility::ToPowerString(joined.Power()));
    // The labels run parallel to kCompanionStats, and at() fails loudly if a page has fewer labels
    // than there are stats. Each value takes its buffs first and is then scaled for its format.
    for (std::size_t i = 0; i < kCompanionStats.size(); ++i) {
        const StatLine& line = kCompanionStats[i];
        page.StatValueTxts.at(i)->SetText(Format(line.format, joined.BuffedStat(line) * line.scale));
    }
    ShowPieces(page, joined);
    ShowSkill(page, joined);

    // Without a name colour the line keeps the text it had, since the colour opens the tag that
    // wraps the whole line.
    if (joined.NameColor().empty()) return;
    const std::string kind = joined.IsPet() ? Format(" ({0})", UiManager::GetText("Pet")) : "";
    page.LevelNameTxt->SetText(
        Format("[{0}]Lv.{1} {2}{3}[-]", joined.NameColor(), joined->Level, joined.NameWithGrade(), kind));
}

// Returns false only when one of the widgets is missing. Hiding the stone because none is needed
// is a success too. A key below 1 stands for no companion to ask about.
bool UICharInfo::ApplyStoneRow(Ref<Label> pieceTxt, Ref<Sprite> icon, Ref<Label> stoneTxt, int partyKey, int nextStep) {
    if (!pieceTxt || !icon || !stoneTxt) return false;
    const int need = partyKey < 1 ? 0 : CostumeRevealGate::AwakeStone(partyKey, nextStep);
    SetShown(icon, need > 0);
    SetShown(stoneTxt, need > 0);
    if (need <= 0) return true;

    const Tables::Material* stone = Tables::Material::Get(Companion::kAwakeStoneKey);
    // A stone missing from the table costs only its icon and name. The held and needed counts are
    // still written.
    if (stone) ImmortalIcons::Apply(icon, stone->MaterialIcon);
    const std::string name = stone ? UiManager::GetText(stone->MaterialName) : "";
    const int held = CostumeRevealGate::StoneHave();
    // Only the held count is coloured and grouped by thousands: 1200 held of 50 needed reads
    // "1,200/50". Holding exactly the needed number already counts as enough.
    stoneTxt->SetText(Format("[eb915b]{0}[-]  [{1}]{2:#,0}[-]/{3}", name, CountColor(held >= need), held, need));
    return true;
}

void UICharInfo::SetMercenaryList(bool isOn) {
    FillCompanionList(false, isOn);
}

void UICharInfo::SetPetList(bool isOn) {
    FillCompanionList(true, isOn);
}

// Fills one kind's cells and rebuilds the HUD's marks on the way. With isOn false it only
// refreshes, which lets the marks stay right without disturbing the list on screen.
void UICharInfo::FillCompanionList(bool isPet, bool isOn) {
    // Before the popup is built there are no cells to read marks from, so they are worked out from
    // the account's records.
    if (!IsBuilt()) return ShowGrowthMarks();
    const AccountManager& account = *AccountManager::Instance();
    const UiManager& hud = *UiManager::Instance;
    const Cells& otherCells = isPet ? MerCollList : PetCollList;

    // The HUD's marks speak for both kinds. The cells light them again for this one.
    SetShown(hud.CharNewObj, (isPet ? MerNewIcon : PetNewIcon)->ActiveSelf());
    // The other kind is not refilled here, so its share of the mark comes from its cells as they
    // stand.
    SetShown(hud.ColleagueNewObj, AnyCanGrow(otherCells));
    // This kind's marks start dark and must be cleared before FillCells. Clearing them afterwards
    // would put out what the cells have just lit.
    SetShown(isPet ? PetNewIcon : MerNewIcon, false);
    SetShown(isPet ? ColleaguePetNewIcon : ColleagueMerNewIcon, false);

    if (isPet) {
        // The pool has to reach the length of the list before the fill, because FillCells walks
        // the cells and not the records.
        EnsureColleagueSlots(PetCollList, static_cast<int>(account.PetList.size()));
        FillCells(PetCollList, account.PetList, isOn);
    } else {
        EnsureColleagueSlots(MerCollList, static_cast<int>(account.MercenaryList.size()));
        FillCells(MerCollList, account.MercenaryList, isOn);
    }
    // A refresh in the background stops here, so the kind now on view keeps its cells and their
    // places.
    if (!isOn) return;
    // Both kinds' cells are children of the same grid, so the other kind must be hidden before the
    // layout runs.
    for (const Ref<ColleagueSlot>& cell : otherCells) SetShown(cell, false);
    ColleagueListGrid->Reposition();
}

// Finds the same marks without any cells. A companion that can grow lights ColleagueNewObj, and
// one that has also joined the party lights CharNewObj.
void UICharInfo::ShowGrowthMarks() {
    const AccountManager& account = *AccountManager::Instance();
    bool joined = false;
    bool any = false;
    const auto look = [&](const Companion& companion) {
        if (!ColleagueSlot::CanGrow(companion)) return;
        any = true;
        // Once set it stays set, so a later companion outside the party cannot clear it.
        joined = joined || companion.IsJoined();
    };
    // Both marks lit, no other companion can change them.
    for (const auto& mercenary : account.MercenaryList) {
        // Tested at the head of both loops: if the mercenaries settle both marks, the pets are not
        // looked at. A growing mercenary outside the party sets only one, and the search goes on.
        if (any && joined) break;
        look(mercenary);
    }
    for (const auto& pet : account.PetList) {
        if (any && joined) break;
        look(pet);
    }
    const Ref<UiManager> hud = UiManager::Instance;
    if (!hud) return;
    SetShown(hud->CharNewObj, joined);
    SetShown(hud->ColleagueNewObj, any);
}

// Refills only a list that is on view. On a tab other than the pets' it fills the mercenaries.
void UICharInfo::FollowCompanionReveal() {
    if (!IsOpen() || !ColleagueObj->ActiveInHierarchy()) return;
    FillCompanionList(currentTab == kPetTab, true);
}

// The pool only grows: with 3 cells and 5 needed it makes 2, and with 5 cells and 3 needed it
// makes none and leaves the surplus for FillCells to hide.
void UICharInfo::EnsureColleagueSlots(std::vector<Ref<ColleagueSlot>>& pool, int needed) {
    // A new cell waits hidden for the list's next layout, which places it.
    while (std::ssize(pool) < needed) {
        pool.push_back(ColleagueSlot::Create(ColleagueListGrid->node));
        SetShown(pool.back(), false);
    }
}

void UICharInfo::OnClickMercenaryTab(bool isInfoClick) {
    SetMerStatInfo();
    SetEquipList(OBJ_TYPE::MERCENARY);
    ShowCompanionTab(kMercenaryTab, isInfoClick);
}

void UICharInfo::OnClickPetTab(bool isInfoClick) {
    SetPetStatInfo();
    SetEquipList(OBJ_TYPE::PET);
    ShowCompanionTab(kPetTab, isInfoClick);
}

// The common end of both tab clicks, which have by then filled the page and the equipment list.
// The companion list is laid out only while isColleageBtn is set.
void UICharInfo::ShowCompanionTab(int tab, bool isInfoClick) {
    OnClickCloseAddAbility();
    ShowPage(tab);
    // First, since a commit lays the list out for the kind that it commits.
    OnClickCloseColleagueInfo();
    if (isColleageBtn) {
        CloseIfOpen(UIInventory::Instance);
        // The index counts from the mercenary tab, so the list must hold its marks in the order of
        // the tab constants. The mark's parent is the tab itself, whose name the call expects.
        if (isInfoClick) OnClickColleagueInfoTobTab(COlleagueInfoTobTabList.at(tab - kMercenaryTab)->Parent()->Name());
        FillCompanionList(tab == kPetTab, true);
    }
    ResetScroll();
    FinishTabChange(tab);
}

// Finds the tab by its name and selects it by its place among its siblings, so the strip must
// number its tabs in the same order. A name that matches none changes nothing.
void UICharInfo::OnClickColleagueInfoTobTab(const std::string& _name) {
    for (const Ref<Node>& mark : COlleagueInfoTobTabList) {
        const Ref<Node> tab = mark->Parent();
        if (tab->Name() == _name) tab->GetInParents<TabStrip>()->Select(tab->SiblingIndex());
    }
}

void UICharInfo::OnClickBaseMer() {
    // Set before the tab is selected, since ShowCompanionTab reads the flag to decide whether to
    // lay out the list.
    isColleageBtn = true;
    SelectTopTab(kMercenaryTab);
}

void UICharInfo::OnClickBasePet() {
    isColleageBtn = true;
    SelectTopTab(kPetTab);
}

void UICharInfo::OnClickColleageBtn() {
    if (IsOpen()) Start(OpenColleague());
}

Routine UICharInfo::OpenColleague() {
    ShowContent();
    OnClickBaseMer();
    // The steps below run a fixed step later, when the content is shown and the mercenary tab has
    // been selected.
    co_await NextFixedStep();
    CloseRivalPopups();
    NetworkManager::Instance()->InitInventory();
}

// Builds one text of five lines, empty without a row. The colour tag opens in the first line and
// closes in the last, so a line added at either end has to take over its tag.
std::string UICharInfo::ReturnColInfoDetailStat(const Tables::Party* _targetTb) {
    if (!_targetTb) return {};
    const auto line = [](const char* format, const char* nameKey, auto value) {
        return Format(format, UiManager::GetText(nameKey), value);
    };
    // The table's rates go to PercentText as they are, without the factor of 100 that the
    // fractions of the detailed stats need.
    const auto rate = [](const char* nameKey, double value) {
        return Format("\n▶{0} {1}", UiManager::GetText(nameKey), Utility::PercentText(value));
    };
    return line("[c6b4a2]▶{0} {1:#,0}", "UI_CHARACTER_ATTACK", _targetTb->Attack) +
           rate("UI_CHARACTER_HIT_RATE", _targetTb->Hit) + rate("UI_CHARACTER_ATTACK_SPEED", _targetTb->AttackSpeed) +
           rate("UI_CHARACTER_CRI_RATE", _targetTb->CriticalRate) +
           line("\n▶{0} {1:#,0}[-]", "UI_CHARACTER_CRI_DAMAGE", _targetTb->CriticalDamage);
}

}  // namespace vorlane
