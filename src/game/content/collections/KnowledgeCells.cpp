/*
 * Builds and fills the cells of the collection screens: the square entry that can show any kind of
 * subject, the rows of sets that hold such entries, the chapters with their progress, and the
 * monsters of a stage. Each cell's parts are made once and then bound to changing records through
 * UpdateData. An entry resets itself, finds its table row by the record's type, and draws the
 * subject that the range of its key points to. The pointers it keeps while drawing decide later
 * what a click opens. Claims go through the codex popup, whose callbacks then change the record or
 * the button.
 */
#include "game/content/collections/KnowledgeCells.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/Enum.h"
#include "base/Format.h"
#include "base/Numbers.h"
#include "game/content/collections/CollectionBulkActions.h"
#include "game/content/collections/CollectionPanels.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/account/RecordLists.h"
#include "game/foundation/records/CollectionCellData.h"
#include "game/foundation/tables/CollectionTables.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/StageTables.h"
#include "game/foundation/tables/UnitTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/Atlas.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/RecyclingGrid.h"
#include "widgets/Slider.h"
#include "widgets/Sprite.h"
#include "widgets/TouchArea.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kReceived = ToInt(COLLECTION_STATE::RECEIVED);
constexpr int kClear = ToInt(COLLECTION_STATE::CLEAR);
// Serves both as the key of the chapter records in collectionKnowledgeDic and, less one, as the
// index of their tab's dot.
constexpr int kWorldList = ToInt(COLLECTION_DIFFERENT_TYPES::STAGE);
/// The chapter of the memories whose members are stages, shown by their bosses.
constexpr int kBossMemoryTab = 7;
// Pets and mercenaries share the Party table; a Job from this value on marks a pet.
constexpr int kFirstPetJob = ToInt(PARTY_JOB::PET);
constexpr float kEntry = UICollection_Knewledge::CELL_SIZE;
constexpr float kWorldRowHeight = 104;

// Equipment of the highest qualities wears a smaller badge, so that its mark does not cover the picture.
constexpr int kSmallQualityBadge = 7;
// A badge 20 high becomes 12 high.
constexpr float kSmallQualityShare = 0.6f;
// The lower limit keeps the mark visible: a badge 8 high would shrink to 5 and is held at 6.
constexpr float kLeastQualityBadge = 6;
/// The shape of the badge's picture when its sprite cannot be measured.
constexpr float kMissingBadgeAspect = 2.5454545f;

// The ranges of the key space: equipment, companions, relics, then skills.
constexpr int kFirstItem = 10000;
// Keys in this range may also belong to monsters, which are tried when the Party table has no such
// row.
constexpr int kFirstParty = 100000;
constexpr int kFirstRelic = 700000;
// From here on a key names a skill or, failing that, a monster.
constexpr int kFirstSkill = 1000000;

// Null when there is no account yet or when it has no chapter records. The list belongs to the
// account.
const RecordList<CollectionData>* WorldRecords() {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account ? account->collectionKnowledgeDic.Find(kWorldList) : nullptr;
}

}  // namespace

// ---- The entry ----

Ref<Collection_KnowledgeSlot> Collection_KnowledgeSlot::Make(Ref<Node> parent) {
    // All the parts that an entry may need are created up front, whatever it will show; the
    // closing Reset hides them until UpdateData picks some. The box is 4 smaller than the cell's
    // size, which leaves a gap between neighbours.
    const auto box = Theme::Area(parent, "Entry", {0, 0, kEntry - 4, kEntry - 4});
    const Ref<Collection_KnowledgeSlot> slot = box->node->Add<Collection_KnowledgeSlot>();
    Theme::Clickable(box, CLICK_ON(slot, OnClickItem));

    Theme::Image(box, "Ground", "item_bg_empty", {0, 0, kEntry - 8, kEntry - 8});
    slot->itemSlotObj = ItemSlot::Create(box, "Subject", {}, kEntry - 8);
    // Touches on the picture are turned off so that a tap belongs to the whole entry and reaches
    // OnClickItem.
    slot->itemSlotObj->SetTouchable(false);
    const auto monsterGround = Theme::Image(box, "MonsterGround", "item_bg_001", {0, 0, kEntry - 8, kEntry - 8});
    slot->monsterIcon = Theme::Icon(monsterGround, "Monster", "", {}, kEntry - 16);
    slot->titleConditionSlotImgObj = Theme::Icon(box, "TitleCondition", "menu_icon_016", {}, kEntry - 24).Hidden();

    slot->LockObj =
        Theme::Image(box, "Lock", "ui_round", {0, 0, kEntry - 8, kEntry - 8}).Tint(Color::Hex(0x05070d, 0.6f));
    Theme::Icon(slot->LockObj, "Padlock", "ui_lock", {}, 28);

    slot->rewardItemSlotObj = Theme::Group(box, "Reward", {18, -18});
    slot->rewardSlot = ItemSlot::Create(slot->rewardItemSlotObj, "RewardSlot", {}, 34);
    slot->rewardSlot->SetTouchable(false);

    slot->CheckMark = Theme::Icon(box, "Check", "ui_check", {20, 20}, 26).Hidden();
    slot->NeedEnhanceCountTxt = Theme::Caption(box, "Need", "", {0, -24, kEntry - 8, 20}).Hidden();
    slot->ArrowPos = UiParts::GuideArrow(box);
    SetShown(slot->ArrowPos, false);
    slot->Reset();
    return slot;
}

// OnClickItem takes the first target that is set, so one left over from an earlier subject could
// open the wrong details.
void Collection_KnowledgeSlot::ClearTargets() {
    targetInvenItem = nullptr;
    targetSkillInfo = nullptr;
    targetMerInfo = nullptr;
    targetPetInfo = nullptr;
    targetRelicInfo = nullptr;
    targetItem = nullptr;
    targetSkill = nullptr;
    targetMer = nullptr;
    targetPet = nullptr;
    targetMonster = nullptr;
    targetRelic = nullptr;
}

// Brings a reused cell back to blank, so that nothing of its former record shows through.
// NeedEnhanceCount is left as it is, because the owner sets it just before calling UpdateData.
void Collection_KnowledgeSlot::Reset() {
    ClearTargets();
    collectionTb = nullptr;
    collectMemoryTb = nullptr;
    collectionTitleTb = nullptr;
    collectionEnhanceTb = nullptr;
    IsMaxEnhanceCount = false;
    SetShown(itemSlotObj, false);
    SetShown(monsterIcon->node->Parent(), false);
    SetShown(LockObj, false);
    SetShown(rewardItemSlotObj, false);
    SetShown(titleConditionSlotImgObj, false);
    SetShown(NeedEnhanceCountTxt, false);
    SetShown(CheckMark, false);
}

// Binds the entry to a record. A record of another type leaves it blank, and so does a key without
// a table row. For sets the key names the row and the index picks the member, while a knowledge
// row names its single subject itself.
void Collection_KnowledgeSlot::UpdateData(std::shared_ptr<IReuseCellData> cellData, int /*index*/) {
    Reset();
    item = std::dynamic_pointer_cast<CollectionSlotCellData>(cellData);
    if (!item) return;
    m_index = item->Index();
    tbKey = item->key;
    node->SetName(item->key == 0 ? "Blank" : Format("Entry{0}", item->key));

    switch (item->type) {
        case COLLECTION_TYPE::KNOWLEDGE:
            collectionTb = Tables::Collection_knowledge::Get(item->key);
            if (!collectionTb) break;
            // Comes before the reward is filled, because ShowSubject empties the reward slot and
            // hides it.
            ShowSubject(collectionTb->Knowledg_List_key);
            if (item->slotState < kReceived) {
                rewardSlot->SetReward(collectionTb->Knowledge_Unlock_Reward,
                                      collectionTb->Knowledge_Unlock_Reward_Count);
            }
            // The reward is visible in the CLEAR state alone, and OnClickItem takes its visibility
            // as the sign that it can be claimed.
            SetShown(rewardItemSlotObj, item->slotState == kClear);
            if (UIGuideMisstion::Instance) {
                SetShown(ArrowPos, UIGuideMisstion::Instance->SlotArrowActive(UICollection_Knewledge::Instance,
                                                                              collectionTb->Knowledg_List_key));
            }
            break;
        case COLLECTION_TYPE::MEMORY: {
            collectMemoryTb = Tables::Collection_Combination::Get(item->key);
            // The index comes from the record and is checked against this row's own list, which
            // may be shorter than the number of cells in the row.
            if (!collectMemoryTb || m_index < 0 ||
                m_index >= static_cast<int>(collectMemoryTb->Collection_Unlock_Item.size())) {
                break;
            }
            const int member = collectMemoryTb->Collection_Unlock_Item[m_index];
            if (collectMemoryTb->Collection_Classification != kBossMemoryTab) {
                ShowSubject(member);
            } else if (const Tables::Stage* stage = Tables::Stage::Get(member)) {
                if (const Tables::Monster* boss = Tables::Monster::Get(stage->BossIndex)) ShowMonster(*boss);
            }
            break;
        }
        case COLLECTION_TYPE::TITLE:
            collectionTitleTb = Tables::Collection_title::Get(item->key);
            SetShown(titleConditionSlotImgObj, collectionTitleTb != nullptr);
            break;
        case COLLECTION_TYPE::ENHANCEMENT:
            collectionEnhanceTb = Tables::Collection_Enhance::Get(item->key);
            if (collectionEnhanceTb && m_index >= 0 &&
                m_index < static_cast<int>(collectionEnhanceTb->Collection_Unlock_Enhance_Item.size())) {
                ShowSubject(collectionEnhanceTb->Collection_Unlock_Enhance_Item[m_index]);
                // Follows ShowSubject because both set the lock, and for an owned member the cap
                // has the last word here.
                ApplyEnhanceMode();
            }
            break;
        default: break;
    }
    SetShown(CheckMark, item->isCheckMark);
}

// Shrinks the badge towards its top right corner and takes the width from the picture's shape. For
// example, a box of 40 by 20 at the origin with an aspect of 2.5 becomes 30 by 12, with its lower
// left corner at (10, 8) and its upper right corner still at (40, 20). Qualities below the limit
// keep the saved box.
Rect Collection_KnowledgeSlot::QualityBadgeBox(const Rect& saved, int quality, float spriteAspect) {
    if (quality < kSmallQualityBadge) return saved;
    const float height = std::max(kLeastQualityBadge, RoundHalfEven(saved.height * kSmallQualityShare));
    const float width = RoundHalfEven(spriteAspect * height);
    const Vec2 topRight = saved.Max();
    return Rect::FromCorners(topRight - Vec2(width, height), topRight);
}

// Sizes the badge for the item that is being shown. It works from the saved box each time, so a
// cell that goes from a high quality back to a low one gets the full badge again.
void Collection_KnowledgeSlot::FitQualityBadge(int itemKey) {
    const Ref<Sprite> badge = itemSlotObj->QualityImg;
    const Ref<Node> cell = itemSlotObj->node;
    const Rect cellBox = UiElement::Of(cell)->LocalBox();
    // The box is measured once, before this method first moves the badge. Measuring it on each
    // call would shrink the badge further with each reuse: from 20 to 12, then to 7.
    if (!_qualityAnchorSaved) {
        const Rect at = badge->BoxIn(cell);
        _qaL = at.x - cellBox.x;
        _qaB = at.y - cellBox.y;
        _qaR = at.Max().x - cellBox.x;
        _qaT = at.Max().y - cellBox.y;
        _qualityAnchorSaved = true;
    }
    const AtlasSprite* shown = badge->Shown();
    // The height is checked first, so an empty picture cannot cause a division by zero.
    const float aspect =
        shown && shown->pixels.height >= 1 ? shown->pixels.width / shown->pixels.height : kMissingBadgeAspect;
    // The last digit of an item key is its quality: 10437 has quality 7 and gets the small badge.
    const Rect box = QualityBadgeBox(Rect::FromCorners({_qaL, _qaB}, {_qaR, _qaT}), itemKey % 10, aspect);
    // All four sides are tied to the cell with a relative part of 0, since the box was measured
    // from the cell's lower left corner.
    badge->SetAnchor(Side::Left, {cell, 0, box.x});
    badge->SetAnchor(Side::Bottom, {cell, 0, box.y});
    badge->SetAnchor(Side::Right, {cell, 0, box.Max().x});
    badge->SetAnchor(Side::Top, {cell, 0, box.Max().y});
    badge->UpdateAnchors();
}

// The monster's picture and the item slot exclude each other, so showing one hides the other. The
// pointer to the row is kept for the click, so the row must outlive its display here.
void Collection_KnowledgeSlot::ShowMonster(const Tables::Monster& monster) {
    targetMonster = &monster;
    SetShown(itemSlotObj, false);
    SetShown(monsterIcon->node->Parent(), true);
    monsterIcon->SetSprite(monster.Monster_Image);
}

// Draws the subject that a key names, choosing the table by the key's range: 10437 is looked up as
// an item, 100123 as a party member or monster, 700010 as a relic. The picture comes from the
// table, so it appears for things the player does not own too; the account's record is looked up
// beside it and may be null. Keys below the first range are ignored.
void Collection_KnowledgeSlot::ShowSubject(int key) {
    if (key < kFirstItem) return;
    ClearTargets();
    rewardSlot->SetEmpty();
    SetShown(rewardItemSlotObj, false);
    const AccountManager& account = *AccountManager::Instance();

    // The fallback for keys that their range's own table does not know; a key that is no monster
    // either draws nothing.
    const auto showAsMonster = [this](int monsterKey) {
        if (const Tables::Monster* monster = Tables::Monster::Get(monsterKey)) ShowMonster(*monster);
    };
    if (key < kFirstParty) {
        targetItem = Tables::Item::Get(key);
        if (!targetItem) return;
        targetInvenItem = FindRecord(account.ItemList, &InvenItem::ItemKey, key);
        itemSlotObj->SetItemInfo(targetItem, 1);
        FitQualityBadge(key);
        SetShown(itemSlotObj, true);
    } else if (key < kFirstRelic) {
        const Tables::Party* party = Tables::Party::Get(key);
        if (!party) {
            showAsMonster(key);
        } else if (party->Job >= kFirstPetJob) {
            // The table row and the owned record are kept separately, because OnClickItem asks for
            // both.
            targetPet = party;
            targetPetInfo = account.GetPetInfo(key);
            itemSlotObj->SetPetInfo(party, 1);
            SetShown(itemSlotObj, true);
        } else {
            targetMer = party;
            targetMerInfo = account.GetMerInfo(key);
            itemSlotObj->SetMercenaryInfo(party, 1);
            SetShown(itemSlotObj, true);
        }
    } else if (key < kFirstSkill) {
        targetRelic = Tables::Hallows::Get(key);
        if (!targetRelic) return;
        targetRelicInfo = FindRecord(account.RelicList, &InvenRelic::RelicKey, key);
        itemSlotObj->SetRelicInfo(targetRelic, 1);
        SetShown(itemSlotObj, true);
    } else if (const Tables::Skill* skill = Tables::Skill::Get(key)) {
        targetSkill = skill;
        targetSkillInfo = account.GetSkillInfo(key);
        itemSlotObj->SetSkillInfo(skill, 1);
        SetShown(itemSlotObj, true);
    } else {
        showAsMonster(key);
    }
    // A negative state marks an entry as locked.
    SetShown(LockObj, item && item->slotState < 0);
}

// Shades an owned member until it reaches its cap, not merely its present need: with a cap of 50
// and a need of 30, a member at 30 has its check mark but stays shaded. Without a cap the limit is
// 0, so an owned member is not shaded.
void Collection_KnowledgeSlot::ApplyEnhanceMode() {
    const int member = collectionEnhanceTb->Collection_Unlock_Enhance_Item[m_index];
    int level = 0;
    if (CollectionBulkActions::HasTarget(*AccountManager::Instance(), member, level)) {
        const auto& caps = collectionEnhanceTb->Collection_Enhance_Condition_Mex;
        const int cap = m_index < static_cast<int>(caps.size()) ? caps[m_index] : 0;
        const bool locked = level < cap;
        SetShown(LockObj, locked);
        IsMaxEnhanceCount = !locked;
    }
    NeedEnhanceCountTxt->SetText(Format("+{0}", NeedEnhanceCount));
    SetShown(NeedEnhanceCountTxt, true);
}

// A claimable reward goes before the details, so the same tap claims it first and opens the
// details once it is gone. While the codex waits for a reply, taps do nothing.
void Collection_KnowledgeSlot::OnClickItem() {
    const Ref<UICollection_Knewledge> codex = UICollection_Knewledge::Instance;
    if (codex && codex->isNetworking) return;

    if (codex && rewardItemSlotObj->ActiveSelf() && collectionTb) {
        // The callback holds the record instead of the cell, because the cell may show another
        // record by the time the reply arrives.
        const auto cell = item;
        codex->GetReward({tbKey}, [cell] {
            if (cell) cell->slotState = kReceived;
        });
        return;
    }

    const Ref<UIPopup> popup = node->GetInParents<UIPopup>();
    if (!popup) return;
    // Equipment, skills, mercenaries and pets open their details only when owned. Monsters and
    // relics further down need just their table row.
    if (targetItem && targetInvenItem) {
        popup->ItemClickAct(targetItem, std::to_string(targetInvenItem->ItemKey));
    } else if (targetSkill && targetSkillInfo) {
        popup->ItemClickAct(targetSkill, std::to_string(targetSkill->key));
    } else if (targetMer && targetMerInfo) {
        popup->ItemClickAct(targetMer, std::to_string(targetMerInfo->MercenaryKey));
    } else if (targetPet && targetPetInfo) {
        popup->ItemClickAct(targetPet, std::to_string(targetPetInfo->PetKey));
    } else if (targetMonster) {
        popup->ItemClickAct(targetMonster, std::to_string(targetMonster->key));
    } else if (targetRelic) {
        popup->ItemClickAct(targetRelic, std::to_string(targetRelic->key));
    }
}

// Fits the members into the space beside the buttons. Suppose entries are 80 wide and there are
// five: with 408 of room the gap closes to 2 and the scale stays 1, while with 360 the gap is 0
// and the scale falls to 0.9.
void ArrangeMemberRow(Ref<Node> members, float rowWidth, float actionsWidth, int count) {
    constexpr float kGap = 4;
    // The three margins are those at the row's two ends and the one between the members and the
    // buttons.
    const float room = rowWidth - actionsWidth - 3 * Theme::kMargin;
    // At least one cell is assumed, so that an empty row does not divide by zero below.
    const float cells = static_cast<float>(std::max(count, 1));
    // The gaps close first, so that the cells keep their size and their numbers stay legible; only then do they shrink.
    const float gap = count > 1 ? std::clamp((room - cells * kEntry) / (cells - 1), 0.f, kGap) : kGap;
    // The scale is capped at 1, so a row with few members is not enlarged.
    const float scale = std::min(1.f, room / (cells * kEntry + (cells - 1) * gap));
    const std::vector<Ref<Node>> holders = members->Children();
    // The holders are placed in unscaled units; the scale on the parent shrinks cells and gaps
    // together.
    for (std::size_t i = 0; i < holders.size(); ++i) {
        holders[i]->SetLocalPosition({static_cast<float>(i) * (kEntry + gap), 0, 0});
    }
    const Vec3 at = members->LocalPosition();
    // The first cell is centred on the parent's origin, so half of its scaled width is added to
    // keep its left edge on the margin.
    members->SetLocalPosition({-rowWidth / 2 + Theme::kMargin + kEntry / 2 * scale, at.y, at.z});
    members->SetLocalScale(scale);
}

// Lays out the parts that set rows have in common and returns them for the calling cell to keep.
// It fills in only the fixed texts; names, stats and members come with the data.
SetRowParts BuildSetRow(Ref<Sprite> row, Vec2 size, int memberCount, const SetRowLook& look, Click onUnlock) {
    SetRowParts parts;
    const float left = -size.x / 2 + Theme::kMargin;
    const float right = size.x / 2 - Theme::kMargin;
    parts.textWidth = size.x - kSetRowButton.x - 3 * Theme::kMargin;
    parts.textLeft = left + parts.textWidth / 2;
    parts.name =
        Theme::Heading(row, "Name", "", {parts.textLeft, look.nameY, parts.textWidth, 32}).Left().Font(24).Lines(1);
    parts.stats = Theme::Caption(row, "Stats", "", {parts.textLeft, look.statsY, parts.textWidth, 24}).Left().Lines(1);

    parts.members = Theme::Group(row, "Members", {left + kEntry / 2, look.membersY});
    // Each entry gets a holder of its own. ArrangeMemberRow moves the holders and the set cells
    // hide them, while the entries inside keep their place. The spacing here is provisional and is
    // replaced once the count is known.
    for (int i = 0; i < memberCount; ++i) {
        const auto holder = Theme::Group(parts.members, Format("Member{0}", i), {i * (kEntry + 4), 0});
        parts.cells.push_back(Collection_KnowledgeSlot::Make(holder));
    }

    parts.actions = Theme::Group(row, "Actions", {right - kSetRowButton.x / 2, 0});
    parts.price = Theme::Amount(parts.actions, "Price", look.priceSprite, "", {0, 36, kSetRowButton.x, 28});
    parts.unlock = Theme::MainButton(parts.actions, "Unlock", look.unlock, {0, -24, kSetRowButton.x, kSetRowButton.y},
                                     std::move(onUnlock));
    parts.unlockDot = Theme::RedDot(parts.unlock);
    // Sits outside the actions group and in its place, so it can be shown when that whole group is
    // hidden.
    parts.done = Theme::Heading(row, look.doneName, look.done, {right - kSetRowButton.x / 2, 0, kSetRowButton.x, 40})
                     .Tint(look.doneTint)
                     .Hidden();
    return parts;
}

// ---- The chapter ----

Ref<Collection_Know_World> Collection_Know_World::Make(Ref<Node> parent) {
    // The row spans the list that holds it.
    const Ref<RecyclingGrid> list = parent->Get<RecyclingGrid>();
    // Without a grid on the parent, a width of 800 is assumed.
    const float width = std::floor(list ? list->CellSize().x : 800);
    const auto row = UiParts::ListRow(parent, "Chapter", {{}, {width - 8, kWorldRowHeight - 8}});
    const Ref<Collection_Know_World> cell = row->node->Add<Collection_Know_World>();
    TouchArea::Of(row)->onClick.Set(CLICK_ON(cell, OnClickItem));
    cell->slotBg = row;

    const float left = -width / 2;
    const auto portrait = Theme::Image(row, "Portrait", "item_bg_002", {left + 56, 0, 80, 80});
    cell->stageImg = Theme::Icon(portrait, "Boss", "", {}, 72);
    cell->lockImg = Theme::Icon(portrait, "Lock", "ui_lock", {}, 40);
    cell->worldTxt = Theme::Caption(row, "World", "", {left + 180, 22, 136, 28}).Left().Tint(Theme::kGold);
    cell->chapterTxt = Theme::Body(row, "Name", "", {left + 330, 22, 300, 32}).Left().Lines(1);
    cell->proceedingSlider = Theme::Gauge(row, "Progress", Theme::kGold, {left + 290, -22, 340, 22});
    cell->proceccingTxt = Theme::Caption(row, "ProgressText", "", {left + 290, -22, 340, 22});

    const float right = width / 2;
    cell->rewardItemSlot = ItemSlot::Create(row, "Reward", {right - 250, 0}, 72);
    constexpr Vec2 kButton{168, 56};
    // All four buttons share this place, and UpdateData shows one at a time. The claim button
    // alone has a handler; the greyed ones just name the chapter's state.
    const Place buttonPlace{right - 108, 0, kButton.x, kButton.y};
    cell->proceedingBtn = Theme::PlainButton(row, "Proceeding", "UI_Collection_World_Proceeding"_key, buttonPlace);
    cell->proceedingBtn->SetGreyed(true);
    cell->getRewardBtn = Theme::MainButton(row, "GetReward", "UI_Collection_World_GetReward"_key, buttonPlace,
                                           CLICK_ON(cell, OnClickGetReward));
    cell->completeBtn = Theme::PlainButton(row, "Complete", "UI_Collection_World_Complete"_key, buttonPlace);
    cell->completeBtn->SetGreyed(true);
    cell->lockBtn = Theme::PlainButton(row, "Locked", "UI_Collection_World_Locked"_key, buttonPlace);
    cell->lockBtn->SetGreyed(true);
    return cell;
}

// Compares a chapter with the player's best stage. If that is zone 4 of a chapter with 10 stages,
// its own chapter gives 4 of 10, earlier chapters are full and later ones stay at 0. Zones have to
// be numbered from 1 within a chapter for this to be a count. Without an account or a known best
// stage, done is 0.
void Collection_Know_World::Progress(const Tables::Stage& chapterStage, int& done, int& all) {
    all = static_cast<int>(std::ranges::count_if(Tables::Stage::data(), [&](const Tables::Stage& stage) {
        return stage.Dfficulty == chapterStage.Dfficulty && stage.Chapter == chapterStage.Chapter;
    }));
    done = 0;
    const Ref<AccountManager> account = AccountManager::Existing();
    const Tables::Stage* best = account ? Tables::Stage::Get(account->BestStage()) : nullptr;
    if (!best) return;
    if (best->Dfficulty == chapterStage.Dfficulty && best->Chapter == chapterStage.Chapter) {
        done = best->Zone;
    } else if (chapterStage.Dfficulty < best->Dfficulty ||
               (chapterStage.Dfficulty == best->Dfficulty && chapterStage.Chapter < best->Chapter)) {
        // A chapter is behind the best stage only within the best stage's world or in a world before it.
        done = all;
    }
}

// Fills the row from two sources: the stage table and the best stage give the progress, and the
// account's record tells whether the reward was claimed.
void Collection_Know_World::UpdateData(std::shared_ptr<IReuseCellData> cellData, int /*index*/) {
    record = std::dynamic_pointer_cast<CollectionWorldCellData>(cellData);
    if (!record) return;
    m_index = record->Index();
    tbKey = record->key;
    node->SetName(Format("Chapter{0}", record->key));

    const RecordList<CollectionData>* worlds = WorldRecords();
    const auto entry = worlds ? FindRecord(*worlds, &CollectionData::tbKey, tbKey) : nullptr;
    targetChater = Tables::Stage::Get(record->stageKey);
    if (targetChater) {
        worldTxt->SetText(Format("[ {0} ] :", UiManager::GetText(Format("World_{0}", targetChater->Dfficulty))));
        chapterTxt->SetText(
            Format("{0} {1}", Format(UiManager::GetText("Chapter"), targetChater->Chapter),
                   UiManager::GetText(Format("ZONE_NAME_{0}_{1}", targetChater->Dfficulty, targetChater->Chapter))));
        const Tables::Monster* boss = Tables::Monster::Get(targetChater->BossIndex);
        if (boss) stageImg->SetSprite(boss->Monster_Image);

        int done = 0;
        int all = 0;
        Progress(*targetChater, done, all);
        if (Tables::Stage::Get(AccountManager::Instance()->BestStage())) {
            proceccingTxt->SetText(Format(UiManager::GetText("UI_Collection_Knowledge_World_Progress"), done, all));
            // A chapter without stages counts as 0 and is shown as locked; the clamp keeps the
            // gauge within its range.
            const float value = all > 0 ? std::clamp(static_cast<float>(done) / static_cast<float>(all), 0.f, 1.f) : 0;
            proceedingSlider->SetValue(value);
            const bool claimed = entry && entry->slotSate == kReceived;
            const bool full = value >= 1;
            // The conditions from here to the complete button do not overlap and cover all values:
            // nothing done, partly done, full and unclaimed, full and claimed.
            SetShown(lockBtn, value <= 0);
            SetShown(lockImg, value <= 0);
            SetShown(proceedingBtn, value > 0 && !full);
            SetShown(getRewardBtn, full && !claimed);
            SetShown(completeBtn, full && claimed);
            // This row can only switch the tab's dot on. It does not switch it off, since another
            // chapter may still have a reward waiting.
            if (full && !claimed && UICollection_Knewledge::Instance) {
                SetShown(ValueAt(UICollection_Knewledge::Instance->topTabNotiList, kWorldList - 1), true);
            }
        }
    }

    // Comes before the reward test below, so that a chapter with a record in the account no longer
    // shows its reward.
    if (entry) record->slotState = kReceived;
    SetShown(rewardItemSlot, false);
    const Tables::Collection_knowledge* row = Tables::Collection_knowledge::Get(tbKey);
    if (row && record->slotState < kReceived) {
        rewardItemSlot->SetReward(row->Knowledge_Unlock_Reward, row->Knowledge_Unlock_Reward_Count);
        SetShown(rewardItemSlot, true);
    }
}

void Collection_Know_World::OnClickItem() {
    if (!targetChater) return;
    if (const Ref<UIPopup> popup = node->GetInParents<UIPopup>()) {
        popup->ItemClickAct(targetChater, std::to_string(targetChater->key));
    }
}

// Claims through the codex by the row's key, without testing the progress again; UpdateData shows
// this button only for a full, unclaimed chapter.
void Collection_Know_World::OnClickGetReward() {
    const Ref<UICollection_Knewledge> codex = UICollection_Knewledge::Instance;
    if (!codex) return;
    const Ref<Button> button = getRewardBtn;
    // The callback only hides the button. The complete button takes its place at the next
    // UpdateData.
    codex->GetReward({tbKey}, [button] { SetShown(button, false); });
}

// ---- The monster of a stage ----

Ref<Collection_World_MonsterList> Collection_World_MonsterList::Make(Ref<Node> parent) {
    const auto row = UiParts::ListRow(parent, "Monster", {{}, {392, 64}});
    const Ref<Collection_World_MonsterList> cell = row->node->Add<Collection_World_MonsterList>();
    TouchArea::Of(row)->onClick.Set(CLICK_ON(cell, OnClickSlot));
    cell->monsterImg = Theme::Icon(row, "Portrait", "", {-160, 0}, 56);
    cell->monsterName = Theme::Body(row, "Name", "", {10, 0, 240, 32}).Left().Lines(1);
    cell->monsterProperty = Theme::Caption(row, "Element", "", {150, 0, 88, 28}).Right();
    return cell;
}

// An unknown monster leaves monsterTb null, which also makes the click do nothing.
void Collection_World_MonsterList::UpdateData(std::shared_ptr<IReuseCellData> cellData, int /*index*/) {
    const auto record = std::dynamic_pointer_cast<CollectionWorldMonster>(cellData);
    monsterTb = record ? Tables::Monster::Get(record->monsterKey) : nullptr;
    if (!monsterTb) return;
    monsterImg->SetSprite(monsterTb->Monster_Image);
    monsterName->SetText(UiManager::GetText(monsterTb->Monster_Name));
    // The element's name is a text key made from its number: 3 looks up "Properties_Type_3".
    monsterProperty->SetText(UiManager::GetText(Format("Properties_Type_{0}", monsterTb->MonsterProperties)));
}

void Collection_World_MonsterList::OnClickSlot() {
    // Goes to the codex directly, whereas the other cells search their parents for a popup.
    const Ref<UICollection_Knewledge> codex = UICollection_Knewledge::Instance;
    if (codex && monsterTb) codex->ItemClickAct(monsterTb, std::to_string(monsterTb->key));
}

}  // namespace vorlane
