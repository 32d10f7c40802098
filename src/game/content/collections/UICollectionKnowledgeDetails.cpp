// What a tapped entry of the codex is: its look, its numbers, and the stats that claiming it keeps for good.

#include <algorithm>
#include <charconv>
#include <optional>

#include "base/Enum.h"
#include "base/Format.h"
#include "game/battle/field/MapManager.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/collections/KnowledgeCells.h"
#include "game/content/crafting/UIRelicEnhancement.h"
#include "game/content/hero/MercSkillCooldownText.h"
#include "game/content/hero/SkillTexts.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/UISkill.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/smithy/EquipSlotUnlock.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/Define.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Atlas.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

using Knowledge = Tables::Collection_knowledge;

constexpr float kFade = 0.2f;
// Upper limit of what SetRetentionInfo can show: the buffs of the entry and the subject's own
// effect share these four rows, and whatever finds no row left is dropped.
constexpr int kRetainedRows = 4;
constexpr int kSubAbilityRows = 2;
constexpr int kOptionRows = 3;
constexpr int kSocketRows = 3;
// FillRelicDetail stops at this many slots, so a recipe with a fifth material would show only its
// first four.
constexpr int kMaterialSlots = 4;
// Lowest job number that counts as a pet. Job 9 and above are looked up among the pets of the
// account, job 8 and below among its mercenaries.
constexpr int kFirstPetJob = 9;
constexpr Vec2 kWindow{880, 600};
/// The text of a retained stat is keyed by its option code moved past the others.
constexpr int kRetainedBonus = 900;

// Reads a key only when the whole text is a number that fits an int. "120" gives 120; an empty
// text, "12a", " 12" and a number too large for int all give nullopt, so callers can stop before
// any table lookup.
std::optional<int> ParseKey(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Returns only the opening colour tag; the caller adds the closing "[-]" after its text. A tier
// outside 1 to 5 gets no colour of its own.
std::string TierColor(int tier) {
    switch (tier) {
        case 1: return "[E0CD9A]";
        case 2: return "[79AC51]";
        case 3: return "[74C7FF]";
        case 4: return "[B7A9FE]";
        case 5: return "[FFDD4E]";
        default: return "";
    }
}

std::string Text(std::string_view key) {
    return UiManager::GetText(key);
}

// The panel is switched on before the tween is started on it, because it may have been hidden by
// one of the close methods. The fade ends at full opacity.
void FadeInPanel(const Ref<Node>& panel) {
    if (!panel) return;
    panel->SetActive(true);
    TweenAlpha::Begin(panel, kFade, 1);
}

}  // namespace

// ---- Layout ----

void UICollection_Knewledge::BuildDetails(Ref<Node> parent) {
    // Both the backdrop and the window take the same close handler. Everything here is built once
    // and kept in members; the Fill methods only change texts, sprites and visibility, so they
    // rely on this having run first.
    const auto detail = Theme::Overlay(parent, "Detail", CLICK(CloseDetailInfoPopUp));
    detailInfoObj = detail;
    const auto window = Theme::Window(detail, "Window", "", kWindow, CLICK(CloseDetailInfoPopUp));
    detailWindow = window;
    const float top = kWindow.y / 2;
    targetNameBg = Theme::Image(window, "NameBack", "title_bg_002", {0, top - 32, 420, 48});
    titleNameTxt = Theme::Heading(window, "Name", "", {0, top - 32, 400, 40});

    // The subject on the left, what it keeps for good on the right.
    const float leftX = -kWindow.x / 4 + 8;
    // The window is 880 wide, so the panes are centred at -212 and 212 and each is 400 wide. They
    // span -412 to -12 and 12 to 412, which leaves a gap of 24 between them.
    const float rightX = kWindow.x / 4 - 8;
    const float paneW = kWindow.x / 2 - 40;

    // The item, skill, companion, relic and stage groups all sit at this same spot, so no more
    // than one of them may be visible at a time. ShowDetail sees to that.
    ItemInfoObj = Theme::Group(window, "Item", {leftX, 0});
    targetInfoSlot = ItemSlot::Create(ItemInfoObj, "Slot", {-130, 150}, 96);
    targetPowObj = Theme::Group(ItemInfoObj, "Power", {70, 176}).Hidden();
    MainAbilityTxt = Theme::Body(ItemInfoObj, "MainAbility", "", {60, 150, 220, 32}).Left();
    MainAbilityValueTxt = Theme::Body(ItemInfoObj, "MainValue", "", {60, 116, 220, 32}).Left().Tint(Theme::kTitle);
    // Running height of the next row, shared by the three loops below through the lambda's
    // reference capture. The eight rows go from 64 down to -258 in steps of 46, so the last one
    // ends at -278, just inside the lower edge at -300.
    float rowY = 64;
    // Adds one row with its padlock and appends the row, lock and lock text together, so the same
    // index reaches all three lists. The order of the calls is the order on screen. The lock text
    // is a child of the lock group, so hiding the lock hides its text too.
    const auto lockedRow = [&](std::string_view kind, int i, std::vector<Ref<Node>>& rows,
                               std::vector<Ref<Node>>& locks, std::vector<Ref<Label>>& lockTexts) {
        const auto row = Theme::Card(ItemInfoObj, Format("{0}{1}", kind, i), {0, rowY, paneW, 40});
        const auto lock = Theme::Group(row, "Lock");
        Theme::Icon(lock, "Padlock", "ui_lock", {-paneW / 2 + 24, 0}, 24);
        lockTexts.push_back(Theme::Caption(lock, "Text", "", {16, 0, paneW - 64, 28}).Left());
        rows.push_back(row);
        locks.push_back(lock);
        rowY -= 46;
        return row;
    };
    for (int i = 0; i < kSubAbilityRows; ++i) {
        const auto row = lockedRow("SubAbility", i, SubAblilityObjList, SubAblilityLockObjList, SubAblilityLockTxtList);
        // This label lies on the same row as the lock text, which is why FillItemDetail shows
        // either the one or the other.
        SubAblilityTxtList.push_back(Theme::Caption(row, "Ability", "", {0, 0, paneW - 32, 28}).Left());
    }
    for (int i = 0; i < kOptionRows; ++i) {
        const auto row = lockedRow("Option", i, OptionObjList, OptionLockObjList, OptionLockTxtList);
        OptionDescTxtList.push_back(Theme::Caption(row, "Desc", "", {-40, 0, paneW - 120, 28}).Left());
        OptionValueTxtList.push_back(Theme::Caption(row, "Value", "", {paneW / 2 - 56, 0, 88, 28}).Right());
    }
    // Sockets have no lock text list among the members. This local one only satisfies the lambda,
    // and its labels live on in GemEffectTxtList.
    std::vector<Ref<Label>> socketLockTexts;
    for (int i = 0; i < kSocketRows; ++i) {
        const auto row = lockedRow("Socket", i, SocketObjList, SocketLockObjList, socketLockTexts);
        SocketGemImgList.push_back(Theme::Icon(row, "Gem", "", {-paneW / 2 + 24, 0}, 28).Hidden());
        // The gem effect label is the very label inside the lock group, not a second one. It can
        // be seen only while the lock of its socket is shown.
        GemEffectTxtList.push_back(socketLockTexts.back());
    }

    SkillInfoObj = Theme::Group(window, "Skill", {leftX, 0});
    SkillSlot = ItemSlot::Create(SkillInfoObj, "Slot", {-130, 150}, 96);
    skillGrade = Theme::Body(SkillInfoObj, "Grade", "", {60, 176, 240, 30}).Left();
    skillType = Theme::Caption(SkillInfoObj, "Type", "", {60, 144, 240, 26}).Left();
    skillProperty = Theme::Caption(SkillInfoObj, "Element", "", {60, 116, 240, 26}).Left();
    skillMp = Theme::Caption(SkillInfoObj, "Mana", "", {-60, 64, 160, 26}).Left();
    skillCoolTime = Theme::Caption(SkillInfoObj, "Cooldown", "", {100, 64, 200, 26}).Left();
    skillDetailInfo = Theme::Paragraph(SkillInfoObj, "Desc", "", {0, -80, paneW, 240});

    ColleaguieInfoObj = Theme::Group(window, "Companion", {leftX, 0});
    targetIcon = ItemSlot::Create(ColleaguieInfoObj, "Slot", {-130, 150}, 96);
    targetColGrade = Theme::Body(ColleaguieInfoObj, "Grade", "", {60, 176, 240, 30}).Left();
    targetColJob = Theme::Caption(ColleaguieInfoObj, "Job", "", {60, 144, 240, 26}).Left();
    targetPowValue = Theme::Body(ColleaguieInfoObj, "Attack", "", {60, 112, 240, 30}).Left().Tint(Theme::kTitle);
    targetSkill = ItemSlot::Create(ColleaguieInfoObj, "Skill", {-150, 40}, 64);
    targetSkillName = Theme::Body(ColleaguieInfoObj, "SkillName", "", {40, 40, 300, 30}).Left();
    targetSkillInfo = Theme::Paragraph(ColleaguieInfoObj, "SkillDesc", "", {0, -46, paneW, 110});
    targetStat = Theme::Paragraph(ColleaguieInfoObj, "Stats", "", {0, -170, paneW, 120});

    relicInfoObj = Theme::Group(window, "Relic", {leftX, 0});
    targetRelicIcon = ItemSlot::Create(relicInfoObj, "Slot", {-130, 150}, 96);
    targetRelicGrade = Theme::Body(relicInfoObj, "Grade", "", {60, 176, 240, 30}).Left();
    targetRelicKind = Theme::Caption(relicInfoObj, "Kind", "", {60, 144, 240, 26}).Left();
    targetRelicOption = Theme::Paragraph(relicInfoObj, "Option", "", {0, 40, paneW, 100});
    Theme::Caption(relicInfoObj, "MaterialsTitle", "UI_Collection_Knowledge_View_Material"_key, {0, -40, paneW, 26});
    targetMaterialGrid = Theme::Cells(relicInfoObj, "Materials", {0, -110}, {96, 110});
    // Slot, count label and group are appended together, so FillRelicDetail can use one index for
    // all three. The group is the part that gets hidden when a recipe has fewer materials.
    for (int i = 0; i < kMaterialSlots; ++i) {
        const auto slot = Theme::Group(targetMaterialGrid, Format("Material{0}", i));
        targetRelicMaterial.push_back(ItemSlot::Create(slot, "Slot", {0, 10}, 80));
        targetRelicMaterialCountTxt.push_back(Theme::Caption(slot, "Count", "", {0, -44, 90, 22}));
        materialSlotObj.push_back(slot);
    }

    stageInfoObj = Theme::Group(window, "Stage", {leftX, 0});
    const auto bossGround = Theme::Image(stageInfoObj, "BossBack", "item_bg_003", {-130, 150, 96, 96});
    monsterImg = Theme::Icon(bossGround, "Boss", "", {}, 88);
    stageComposition = Theme::Body(stageInfoObj, "Composition", "", {60, 168, 240, 30}).Left();
    stageRecommendPow = Theme::Caption(stageInfoObj, "Power", "", {60, 132, 240, 26}).Left();
    Theme::Inset(stageInfoObj, "MonstersBack", {0, -70, paneW, 300});
    stageSpawnMonsterGrid = Theme::RecyclingList(stageInfoObj, "Monsters", {0, -70, paneW - 8, 292}, {paneW - 16, 68});
    // The list makes its visible cells through this factory, while FillStageDetail supplies only
    // data objects. A change to the monster's row therefore belongs in the cell class, not here.
    stageSpawnMonsterGrid->SetCellFactory([](Ref<Node> list) { return Collection_World_MonsterList::Make(list); });

    // This block is shared by all five subjects and is not among the panels ShowDetail switches.
    // What it shows must be rewritten for each subject, or the texts of the one before would
    // remain.
    const auto retained = Theme::Group(window, "Retained", {rightX, 0});
    retainedBlock = retained;
    Theme::Caption(retained, "Title", "UI_Collection_Knowledge_View_Retained"_key, {0, 190, paneW, 28})
        .Tint(Theme::kGold);
    for (int i = 0; i < kRetainedRows; ++i) {
        // The four rows lie at 150, 104, 58 and 12, above the description. Name, value and row are
        // appended together, since SetRetentionInfo addresses them by one index.
        const auto row = Theme::Card(retained, Format("Retained{0}", i), {0, 150 - 46.f * i, paneW, 40});
        retentionOptionNameList.push_back(Theme::Caption(row, "Name", "", {-40, 0, paneW - 120, 28}).Left());
        retentionOptionsValueList.push_back(
            Theme::Caption(row, "Value", "", {paneW / 2 - 56, 0, 88, 28}).Right().Tint(Theme::kGood));
        optionObj.push_back(row);
    }
    itemInfoText = Theme::Paragraph(retained, "Description", "", {0, -120, paneW, 220});
    // A second name for the same label, not a copy. Text set through either member replaces what
    // the other one showed.
    stageDetailInfo = itemInfoText;

    // A separate overlay under the same parent, not a child of the detail window. It can be opened
    // from a stage's monster list and closed again without closing the stage behind it.
    const auto monsterPanel = Theme::Overlay(parent, "MonsterDetail", CLICK(CloseMonsterDetailInfoPopUp));
    monsterDetailPanel = monsterPanel;
    const auto monsterWindow =
        Theme::Window(monsterPanel, "Window", "", {640, 480}, CLICK(CloseMonsterDetailInfoPopUp));
    const auto monsterGround = Theme::Image(monsterWindow, "Back", "item_bg_004", {-200, 120, 112, 112});
    monsterIcon = Theme::Icon(monsterGround, "Portrait", "", {}, 104);
    monsterName = Theme::Heading(monsterWindow, "Name", "", {0, 208, 400, 40});
    monsterattackDam = Theme::Body(monsterWindow, "Attack", "", {60, 150, 340, 30}).Left();
    monsterProperty = Theme::Caption(monsterWindow, "Element", "", {60, 116, 340, 26}).Left();
    spawnChapter = Theme::Caption(monsterWindow, "Chapter", "", {60, 84, 340, 26}).Left();
    monsterInfo = Theme::Paragraph(monsterWindow, "Info", "", {0, -10, 580, 90});
    monsterRetentionEffectName = Theme::Paragraph(monsterWindow, "RetainedName", "", {-80, -140, 400, 100});
    monsterRetentionEffectValue = Theme::Paragraph(monsterWindow, "RetainedValue", "", {200, -140, 140, 100}).Right();
}

// ---- Opening ----

void UICollection_Knewledge::CloseDetailInfoPopUp() {
    // Closing only hides the window. Its nodes and their last texts stay for the next opening.
    SetShown(detailInfoObj, false);
}

void UICollection_Knewledge::CloseMonsterDetailInfoPopUp() {
    SetShown(monsterDetailPanel, false);
}

// Shows the one panel given and hides the other four by comparing node references, so it must be
// passed one of the five members listed here; with another node all five would be hidden.
void UICollection_Knewledge::ShowDetail(Ref<Node> subPanel) {
    for (const Ref<Node>& panel : {ItemInfoObj, SkillInfoObj, ColleaguieInfoObj, relicInfoObj, stageInfoObj}) {
        SetShown(panel, panel == subPanel);
    }
    // A chapter keeps nothing for good; its panel has only the description there.
    if (subPanel == stageInfoObj) {
        // FillStageDetail does not go through SetRetentionInfo, which hides these rows for the
        // other subjects, so rows left over from an item or skill have to be hidden here.
        for (const Ref<Node>& row : optionObj) SetShown(row, false);
    }
}

// The row pointer is not read. Its type merely picks the overload, and the record is looked up
// again from the key. This and the overloads below close the monster panel, so that it does not
// stay on top of the new subject.
void UICollection_Knewledge::ItemClickAct(const Tables::Item* /*row*/, const std::string& key) {
    FadeInPanel(detailInfoObj);
    CloseMonsterDetailInfoPopUp();
    const std::optional<int> itemKey = ParseKey(key);
    if (!itemKey) return;
    // Details are filled only for an item the account holds, because the abilities, options and
    // sockets are read from the held record rather than from the item table.
    if (!FindRecord(AccountManager::Instance()->ItemList, &InvenItem::ItemKey, *itemKey)) return;
    if (const Tables::Item* row = Tables::Item::Get(*itemKey)) FillItemDetail(*row);
}

void UICollection_Knewledge::ItemClickAct(const Tables::Skill* /*row*/, const std::string& key) {
    FadeInPanel(detailInfoObj);
    CloseMonsterDetailInfoPopUp();
    const std::optional<int> skillKey = ParseKey(key);
    if (!skillKey || !AccountManager::Instance()->GetSkillInfo(*skillKey)) return;
    if (const Tables::Skill* row = Tables::Skill::Get(*skillKey)) FillSkillDetail(*row);
}

void UICollection_Knewledge::ItemClickAct(const Tables::Party* /*row*/, const std::string& key) {
    FadeInPanel(detailInfoObj);
    CloseMonsterDetailInfoPopUp();
    const std::optional<int> partyKey = ParseKey(key);
    // A text that is no number and a number without a table row both end up as null here, so one
    // check covers the two cases.
    const Tables::Party* row = partyKey ? Tables::Party::Get(*partyKey) : nullptr;
    if (!row) return;
    const bool isPet = row->Job > kFirstPetJob - 1;
    const AccountManager& account = *AccountManager::Instance();
    // Pets and mercenaries are held in separate lists, so the job decides which one is asked. With
    // job 9 the pet list is searched, with job 8 the mercenary list.
    if (isPet ? !account.GetPetInfo(*partyKey) : !account.GetMerInfo(*partyKey)) return;
    FillColleagueDetail(*row, isPet);
}

void UICollection_Knewledge::ItemClickAct(const Tables::Hallows* /*row*/, const std::string& key) {
    FadeInPanel(detailInfoObj);
    CloseMonsterDetailInfoPopUp();
    const std::optional<int> relicKey = ParseKey(key);
    if (!relicKey) return;
    // Relics are reached through their codex entry, not through an owned record. The fill method
    // needs that entry as well, for its key and its retained stats.
    const auto& rows = RowsOf(5);
    const auto entry = std::ranges::find(rows, *relicKey, &Knowledge::Knowledg_List_key);
    if (entry != rows.end()) FillRelicDetail(**entry);
}

void UICollection_Knewledge::ItemClickAct(const Tables::Stage* /*row*/, const std::string& key) {
    FadeInPanel(detailInfoObj);
    CloseMonsterDetailInfoPopUp();
    const auto& rows = RowsOf(6);
    // Here the entry's number is turned into text and compared with the key as it stands, so no
    // parsing is needed. The match is exact: "7" finds entry 7, while "07" finds nothing.
    const auto entry =
        std::ranges::find_if(rows, [&](const Knowledge* row) { return std::to_string(row->Knowledg_List_key) == key; });
    if (entry != rows.end()) FillStageDetail(**entry);
}

void UICollection_Knewledge::ItemClickAct(const Tables::Monster* /*row*/, const std::string& key) {
    FadeInPanel(monsterDetailPanel);
    // With a higher tab number the detail window is left alone, so the monster's panel can lie
    // over an open stage and closing it leads back there.
    if (selectTopTab <= 4) SetShown(detailInfoObj, false);
    const std::optional<int> monsterKey = ParseKey(key);
    if (!monsterKey) return;
    // The monsters' rows are made when first asked for, so a monster of a stage's list has its details even
    // before the monsters' tab has been opened.
    const auto& rows = RowsOf(4);
    const auto entry = std::ranges::find(rows, *monsterKey, &Knowledge::Knowledg_List_key);
    if (entry != rows.end()) FillMonsterDetail(**entry);
}

// ---- Filling ----

void UICollection_Knewledge::SetRetentionInfo(int collectionKey, const std::string& ownEffectLine) {
    // All rows are hidden before the lookup, so a key without an entry leaves no stats of the
    // previous subject on screen.
    for (const Ref<Node>& row : optionObj) SetShown(row, false);
    const Knowledge* entry = Knowledge::Get(collectionKey);
    if (!entry) return;
    const auto& buffs = entry->Retained_Status_Count;
    std::size_t i = 0;
    // Stops at whichever ends first, the buffs or the rows. The index outlives the loop because
    // the subject's own effect goes into the next free row.
    for (; i < buffs.size() && i < optionObj.size(); ++i) {
        SetShown(optionObj[i], true);
        const Tables::BuffData* buff = Tables::BuffData::Get(buffs[i]);
        // Both texts are emptied before the checks below, since the row is already shown and would
        // otherwise repeat the last subject's stat.
        retentionOptionNameList[i]->SetText("");
        retentionOptionsValueList[i]->SetText("");
        // A row has space for a single name and value, so only a buff with exactly one option is
        // written out.
        if (!buff || buff->Buff_List.size() != 1) continue;
        // An option code of 12 is looked up as "Collection_Retenion_Effect_912".
        retentionOptionNameList[i]->SetText(
            Format("▶ {0}", Text(Format("Collection_Retenion_Effect_{0}", buff->Buff_List[0] + kRetainedBonus))));
        if (!buff->coefficientMax.empty())
            retentionOptionsValueList[i]->SetText(Format("{0}", buff->coefficientMax[0]));
    }
    // With two buffs the own effect lands in the third row. With four or more the index has
    // reached the row count and the line is left out. The line carries its value within its text,
    // so the value label is emptied.
    if (!ownEffectLine.empty() && i < optionObj.size()) {
        SetShown(optionObj[i], true);
        retentionOptionNameList[i]->SetText(Format("[C6B4A2]▶ {0}[-]", ownEffectLine));
        retentionOptionsValueList[i]->SetText("");
    }
    itemInfoText->SetText(Format("▶{0}", Text(entry->Information_Description)));
}

namespace {

// The plate is numbered one above the grade: grade 1 takes title_bg_002 and grade 4 takes
// title_bg_005. A name that the atlas does not hold falls back to title_bg_002. Grade 1 and below
// also get a different text colour from the higher grades.
void SetHeader(const Ref<Sprite>& back, const Ref<Label>& name, int grade, const std::string& text) {
    std::string sprite = Format("title_bg_00{0}", grade + 1);
    if (!Atlas::FindSprite(sprite)) sprite = "title_bg_002";
    back->SetSprite(sprite);
    name->SetText(Format(grade > 1 ? "[fffce3]{0}[-]" : "[eb8c40]{0}[-]", text));
}

}  // namespace

void UICollection_Knewledge::FillItemDetail(const Tables::Item& row) {
    const auto owned = FindRecord(AccountManager::Instance()->ItemList, &InvenItem::ItemKey, row.key);
    // The first ability is the main one and the rest are sub abilities, so an empty list has
    // nothing to show. These checks come before ShowDetail, so a failed one leaves the panels as
    // they were.
    if (!owned || owned->AbilityList.empty()) return;
    const Tables::Ability* ability = Tables::Ability::Get(owned->AbilityList[0]);
    if (!ability) return;

    ShowDetail(ItemInfoObj);
    SetHeader(targetNameBg, titleNameTxt, row.ItemGrade, Text(row.ItemName));
    const Tables::BuffData* ownBuff =
        row.Retenion_Effect_Index >= 1 ? Tables::BuffData::Get(row.Retenion_Effect_Index) : nullptr;
    // The codex entry comes from the item's guide column, while the extra line is worked out from
    // the held item. An effect index below 1 means the item has no effect of its own, and the
    // empty line then takes up no row.
    SetRetentionInfo(row.ItemCollectionGuide,
                     row.Retenion_Effect_Index >= 1 ? UiManager::ReturnRetentionOptionTxt(*owned, ownBuff) : "");

    targetInfoSlot->SetSlotInfo(row.key, 1, "");
    SetShown(targetPowObj, false);
    MainAbilityTxt->SetText(Text(ability->AbilityName));
    MainAbilityValueTxt->SetText(row.AbilityValue.empty() ? "" : Format("{0:#,0}", row.AbilityValue[0]));

    for (int i = 0; i < static_cast<int>(SubAblilityObjList.size()); ++i) {
        // Sub ability i is stored at i + 1, behind the main one. A list of two abilities therefore
        // shows row 0 alone, and a list of three shows both rows.
        SetShown(SubAblilityObjList[i], static_cast<int>(owned->AbilityList.size()) >= i + 2);
        const Tables::Define* opening = Tables::Define::Get(Format("Item_Component_Release_Need_Level_{0}", i + 1));
        // Having a release level in the define table is what makes a row locked here. The lock
        // with its level and the ability's name share the same place, so exactly one of them is
        // shown.
        SetShown(SubAblilityLockObjList[i], opening != nullptr);
        SetShown(SubAblilityTxtList[i], opening == nullptr);
        if (opening) {
            SubAblilityLockTxtList[i]->SetText(Format(Text("UI_INVENTORY_ENHANCE_OPEN_INFO"), opening->value));
        } else if (i + 1 < static_cast<int>(owned->AbilityList.size())) {
            const Tables::Ability* sub = Tables::Ability::Get(owned->AbilityList[i + 1]);
            SubAblilityTxtList[i]->SetText(sub ? Text(sub->AbilityName) : "");
        }
    }
    for (int i = 0; i < static_cast<int>(OptionObjList.size()); ++i) {
        SetShown(OptionObjList[i], i < static_cast<int>(owned->OptionList.size()));
        // The same lock rule as for the sub abilities, but the level comes from EquipSlotUnlock,
        // which is asked by kind and row.
        const Tables::Define* opening = EquipSlotUnlock::Def(EquipSlotUnlock::Kind::Option, i);
        SetShown(OptionLockObjList[i], opening != nullptr);
        SetShown(OptionDescTxtList[i], opening == nullptr);
        SetShown(OptionValueTxtList[i], opening == nullptr);
        if (opening) OptionLockTxtList[i]->SetText(Format(Text("UI_INVENTORY_ENHANCE_OPEN_INFO"), opening->value));
    }
    const int sockets = static_cast<int>(owned->SocketList.size());
    for (int i = 0; i < static_cast<int>(SocketObjList.size()); ++i) {
        SetShown(SocketObjList[i], sockets > 0 && i < sockets);
        SetShown(SocketGemImgList[i], false);
        // The lock group stays on for each socket because it holds the label written below. Hiding
        // it would hide the opening level as well.
        SetShown(SocketLockObjList[i], true);
        const Tables::Define* opening = EquipSlotUnlock::Def(EquipSlotUnlock::Kind::Socket, i);
        GemEffectTxtList[i]->SetText(opening ? Format(Text("UI_INVENTORY_ENHANCE_OPEN_INFO"), opening->value) : "");
    }
    // Looking at an item's details counts towards a guide mission. The guide may not exist at this
    // moment, so its instance is checked first.
    if (UIGuideMisstion::Instance) {
        UIGuideMisstion::Instance->UpdateGuideMissionCount(GUIDE_MISSION_TYPE::DETAIL_INFO, 1, 1);
    }
}

void UICollection_Knewledge::FillSkillDetail(const Tables::Skill& row) {
    const auto owned = AccountManager::Instance()->GetSkillInfo(row.key);
    ShowDetail(SkillInfoObj);
    SetHeader(targetNameBg, titleNameTxt, row.SkillTier, Text(row.SkillName));
    const Tables::BuffData* ownBuff =
        row.Retenion_Effect_Index >= 1 ? Tables::BuffData::Get(row.Retenion_Effect_Index) : nullptr;
    // The effect line needs the held skill, so without a record or with an effect index below 1 an
    // empty line is passed and only the stats of the codex entry appear.
    SetRetentionInfo(row.SkillCollectionGuide, owned && row.Retenion_Effect_Index >= 1
                                                   ? UiManager::ReturnRetentionOptionTxt(*owned, ownBuff)
                                                   : "");
    SkillSlot->SetSkillInfo(&row, 1);
    skillGrade->SetText(Format("[C09E6B]{0}[-] {1}{2}[-]", Text("UI_Grade"), TierColor(row.SkillTier),
                               Text(Format("UI_GRADE_TITLE_{0}", row.SkillTier))));
    skillMp->SetText(Format("MP{0}", row.UseMana));
    skillCoolTime->SetText(Format(Text("UI_SKILL_COOLDOWN"), SkillCoolText::Value(&row)));
    skillDetailInfo->SetText(Format("▶{0}", UISkill::GetSkillDesc(row.key)));
    skillProperty->SetText(Text(Format("Properties_Type_{0}", row.SkillProperties)));
    skillType->SetText(Text("UI_SKILL_ACTIVE"));
}

void UICollection_Knewledge::FillColleagueDetail(const Tables::Party& row, bool isPet) {
    const AccountManager& account = *AccountManager::Instance();
    ShowDetail(ColleaguieInfoObj);
    SetHeader(targetNameBg, titleNameTxt, row.Grade, Text(row.Name));
    const Tables::BuffData* ownBuff =
        row.Retenion_Effect_Index >= 1 ? Tables::BuffData::Get(row.Retenion_Effect_Index) : nullptr;
    std::string ownLine;
    // Pets and mercenaries come back as different record types, so each branch passes its own. If
    // neither is found the line stays empty and no row is spent on it.
    if (row.Retenion_Effect_Index >= 1) {
        if (isPet) {
            if (const auto pet = account.GetPetInfo(row.key))
                ownLine = UiManager::ReturnRetentionOptionTxt(*pet, ownBuff);
        } else if (const auto mercenary = account.GetMerInfo(row.key)) {
            ownLine = UiManager::ReturnRetentionOptionTxt(*mercenary, ownBuff);
        }
    }
    SetRetentionInfo(row.PartyCollectionGuide, ownLine);

    if (isPet) {
        targetIcon->SetPetInfo(row.key, 1);
    } else {
        targetIcon->SetMercenaryInfo(row.key, true);
    }
    targetPowValue->SetText(Format("{0:#,0}", row.Attack));
    targetColGrade->SetText(Format("[C09E6B]{0}[-] {1}", Text("UI_Grade"),
                                   UiManager::GetGradeColor(row.Grade, Text(Format("UI_GRADE_TITLE_{0}", row.Grade)))));
    targetColJob->SetText(Format("{0} {1}", Text("UI_Collection_Knowledge_View_Occupation"),
                                 isPet ? Text("Pet") : Text(Format("Job_{0}", row.Job))));
    const Tables::Skill* skill = Tables::Skill::Get(row.skill);
    if (!skill) return;
    targetSkill->SetSkillInfo(skill->key, true);
    targetSkillName->SetText(Text(skill->SkillName));
    targetSkillInfo->SetText(MercSkillCooldownText::Append(UISkill::GetSkillDesc(skill->key), skill));
    targetStat->SetText(UICharInfo::ReturnColInfoDetailStat(&row));
}

// Takes the codex entry instead of the relic's table row; the relic is found through the entry's
// list key.
void UICollection_Knewledge::FillRelicDetail(const Knowledge& entry) {
    const Tables::Hallows* relic = Tables::Hallows::Get(entry.Knowledg_List_key);
    if (!relic) return;
    ShowDetail(relicInfoObj);
    SetHeader(targetNameBg, titleNameTxt, relic->Hallows_Grade, Text(relic->Hallows_Name));
    targetRelicGrade->SetText(Format("[C09E6B]{0}[-] : {1}{2}[-]", Text("UI_Grade"), TierColor(relic->Hallows_Grade),
                                     Text(Format("UI_GRADE_TITLE_{0}", relic->Hallows_Grade))));
    targetRelicKind->SetText(Format("[d8a35f]{0}[-] : {1}", Text("Ui_Hallows_Kind"), Text("Ui_Hallows_Type")));
    targetRelicIcon->SetRelicInfo(relic, 1);
    targetRelicOption->SetText(UIRelicEnhancement::GetItemOptionInfoTxt(relic, 1));

    // The number of materials differs between relics, so all slots are hidden first and only those
    // the recipe uses are shown again.
    for (const Ref<Node>& slot : materialSlotObj) SetShown(slot, false);
    // Only the first recipe that yields this relic is used. Without one, the material slots stay
    // hidden.
    const auto recipe =
        std::ranges::find(Tables::ProductionItem::data(), relic->key, &Tables::ProductionItem::ResultItem);
    if (recipe != Tables::ProductionItem::data().end()) {
        for (std::size_t i = 0; i < recipe->MaterialKey.size() && i < materialSlotObj.size(); ++i) {
            const int key = recipe->MaterialKey[i];
            SetShown(materialSlotObj[i], true);
            // Material keys share one column but point to two tables. Keys above 100000 are
            // pieces, the rest are items: 100001 is looked up as a piece, 100000 is shown as an
            // item.
            if (key > 100000) {
                if (const Tables::Piece* piece = Tables::Piece::Get(key))
                    targetRelicMaterial[i]->SetPieceInfo(piece, 1);
            } else {
                targetRelicMaterial[i]->SetSlotInfo(key, 1, "");
            }
            // Keys and counts are separate lists, so the count is read only if its list reaches
            // this far. Otherwise the label is emptied.
            targetRelicMaterialCountTxt[i]->SetText(
                i < recipe->MaterialCount.size() ? std::to_string(recipe->MaterialCount[i]) : "");
        }
    }
    // The layout runs after the loop, once it is settled which slots are visible.
    if (const Ref<Grid> materials = targetMaterialGrid->Get<Grid>()) materials->Reposition();
    // The entry is already the codex row, so its own key is passed, where the other subjects pass
    // the guide column of their table. The relic adds no line of its own.
    SetRetentionInfo(entry.key, "");
}

void UICollection_Knewledge::FillStageDetail(const Knowledge& entry) {
    const Tables::Stage* stage = Tables::Stage::Get(entry.Knowledg_List_key);
    if (!stage) return;
    ShowDetail(stageInfoObj);
    // A chapter has no grade from which to choose a plate, so SetHeader is not used and the plate
    // is fixed.
    targetNameBg->SetSprite("title_bg_002");
    titleNameTxt->SetText(Text(Format("ZONE_NAME_{0}_{1}", stage->Dfficulty, stage->Chapter)));
    if (const Tables::Monster* boss = Tables::Monster::Get(stage->BossIndex))
        monsterImg->SetSprite(boss->Monster_Image);
    stageComposition->SetText(Format("{0} : {1} {2}", Text("UI_Collection_Knowledge_View_Configuration"),
                                     Format(Text("Chapter"), stage->Chapter), stage->Zone));
    auto& stages = Tables::Stage::data();
    const std::int64_t firstPower = stages.empty() ? 0 : stages.begin()->Stage_Battle_Difficulty;
    stageRecommendPow->SetText(Format("{0} {1} ~ {2}", Text("UI_Collection_Knowledge_View_TargetPower"),
                                      Utility::ToPowerString(firstPower),
                                      Utility::ToPowerString(stage->Stage_Battle_Difficulty)));

    // Collects the monsters of the whole chapter, not just of the tapped stage: each stage with
    // the same difficulty and chapter adds its spawn groups. Monsters keep the order in which they
    // first appear.
    std::vector<int> monsters;
    for (const Tables::Stage& other : stages) {
        if (other.Dfficulty != stage->Dfficulty || other.Chapter != stage->Chapter) continue;
        for (const int group : MapManager::GetStageSpawnGroups(&other)) {
            const Tables::StageSpawn* spawn = Tables::StageSpawn::Get(group);
            if (!spawn) continue;
            for (const int monster : spawn->MonsterIndex) {
                // Skips keys without a monster row and those already collected. Groups of 3, 5 and
                // then 5, 8 give the list 3, 5, 8.
                if (Tables::Monster::Get(monster) && std::ranges::find(monsters, monster) == monsters.end()) {
                    monsters.push_back(monster);
                }
            }
        }
    }
    // The list is emptied first, since it still holds the monsters of the stage opened before.
    stageSpawnMonsterGrid->Clear();
    for (const int monster : monsters) {
        const auto cell = std::make_shared<CollectionWorldMonster>();
        // The count is read before the cell is added, so it equals the position the cell is about
        // to take, starting at 0.
        cell->SetIndex(stageSpawnMonsterGrid->Count());
        cell->monsterKey = monster;
        stageSpawnMonsterGrid->Add(cell);
    }
    stageSpawnMonsterGrid->Refresh();
    // This writes to the label that SetRetentionInfo uses for the other subjects, so the stage's
    // description replaces theirs.
    stageDetailInfo->SetText(Format("▶{0}", Text(entry.Information_Description)));
}

void UICollection_Knewledge::FillMonsterDetail(const Knowledge& entry) {
    const Tables::Monster* monster = Tables::Monster::Get(entry.Knowledg_List_key);
    if (!monster) return;
    // The retained texts are emptied up front because a monster without a buff returns early
    // further down and must not show the stats of the previous one.
    monsterRetentionEffectName->SetText("");
    monsterRetentionEffectValue->SetText("");
    monsterName->SetText(Text(monster->Monster_Name));
    monsterIcon->SetSprite(monster->Monster_Image);
    monsterattackDam->SetText(Format("{0} : [c6b4a2]{1}[-]", Text("AttackPoint"), monster->Attack));
    monsterProperty->SetText(Text(Format("Properties_Type_{0}", monster->MonsterProperties)));
    spawnChapter->SetText(Format(Text("Chapter"), monster->Spawn_Chapter));
    monsterInfo->SetText(Text(entry.Information_Description));

    // Only the first retained buff is used, but all of its options are listed. SetRetentionInfo
    // works the other way round, with several buffs of one option each.
    const Tables::BuffData* buff =
        entry.Retained_Status_Count.empty() ? nullptr : Tables::BuffData::Get(entry.Retained_Status_Count[0]);
    if (!buff) return;
    std::string names;
    std::string values;
    // Names and values go into two labels side by side, so both texts must get one line per
    // option. An option without a coefficient gets 0, since leaving its line out would move the
    // later values up beside the wrong names.
    for (std::size_t i = 0; i < buff->Buff_List.size(); ++i) {
        names += Format("▶ {0}\n", Text(Format("Collection_Retenion_Effect_{0}", buff->Buff_List[i] + kRetainedBonus)));
        values += Format("{0}\n", i < buff->coefficientMax.size() ? buff->coefficientMax[i] : 0.f);
    }
    monsterRetentionEffectName->SetText(names);
    monsterRetentionEffectValue->SetText(values);
}

}  // namespace vorlane
