/*
 * Draws one companion's card, mercenary or pet alike, and lights marks outside the card when that
 * companion can grow. Each SetInfo keeps its record, drops the other kind's and hands it to Fill
 * as a Companion. Fill sets images and texts, then the piece gauge, the red dot and the guide's
 * arrow. A companion without a table row goes to Clear instead, which drops the records, so that a
 * click then does nothing.
 */
#include "game/content/hero/ColleagueSlot.h"

#include "base/Format.h"
#include "game/content/cosmetics/CostumeRevealGate.h"
#include "game/content/hero/UICharInfo.h"
#include "game/content/hero/character/Companion.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/UIGuideMisstion.h"
#include "game/content/smithy/ImmortalIcons.h"
#include "game/foundation/account/AccountManager.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// The guide's anchor for the companion list.
constexpr int kGuideCompanionAnchor = 8;

/// The piece gauge's text: the whole gauge, or its left part when the stones stand at its right end.
constexpr float kGaugeText = 120;
constexpr float kPiecesBesideStones = 56;
constexpr float kStoneIcon = 20;
constexpr float kStoneText = 40;

/// Only gold and the first material are looked at.
bool CanLevelUp(const Companion& companion) {
    const Tables::InGamePrice* price = companion.LevelUpPrice(companion->Level);
    // A price without gold or without a first material counts as no level-up, which also makes the
    // front() calls below valid.
    if (!price || price->demandGoodsQty == 0 || price->demandItemKey.empty() || price->demandItemQty.empty())
        return false;

    const int held = UIInventory::MaterialHeld(price->demandItemKey.front());
    // The test for more than 0 held matters when the required amount is 0: with none held, 0 >= 0
    // would pass. Gold and price are compared by value, even if one type is signed and the other
    // is not.
    return companion->isGet && companion->Level < companion.MaxLevel() && held > 0 &&
           held >= price->demandItemQty.front() &&
           std::cmp_greater_equal(AccountManager::Instance()->Gold, price->demandGoodsQty);
}

std::string CardName(const Companion& companion) {
    constexpr int kGreenGrade = 2;
    const bool isGreen = companion.Row()->Grade == kGreenGrade && !companion.IsImmortal();
    // Green replaces NameColor for ordinary companions of grade 2. An empty colour leaves the name
    // without colour tags.
    const std::string_view color = isGreen ? "5cb04f" : companion.NameColor();
    return color.empty() ? companion.Name() : Format("[{0}]{1}[-]", color, companion.Name());
}

// These marks are shared by the cards, so this only switches them on: a card that cannot grow must
// not put out what another one lit.
void LightNewMarks(const Companion& companion) {
    const Ref<UICharInfo> panel = UICharInfo::Instance;
    const Ref<UiManager> hud = UiManager::Instance;
    if (!panel || !hud) return;

    // Only a joined companion lights the character mark and its kind's mark there; the companion
    // marks below light for the others too.
    if (companion.IsJoined()) {
        SetShown(hud->CharNewObj, true);
        SetShown(companion.IsPet() ? panel->PetNewIcon : panel->MerNewIcon, true);
    }
    SetShown(companion.IsPet() ? panel->ColleaguePetNewIcon : panel->ColleagueMerNewIcon, true);
    SetShown(hud->ColleagueNewObj, true);
}

}  // namespace

Ref<ColleagueSlot> ColleagueSlot::Create(Ref<Node> parent) {
    const Place whole(Vec2::Zero, kCellSize - Vec2(8, 8));
    const auto card = Theme::Image(parent, "ColleagueSlot", "", whole);
    const Ref<ColleagueSlot> slot = card->node->Add<ColleagueSlot>();
    Theme::Clickable(card, CLICK_ON(slot, OnClickSlot));
    // The card's own image is the grade background, so Fill changes the whole card by setting its
    // sprite.
    slot->GradeImg = card;
    slot->IconImg = Theme::Icon(card, "Icon", "", {0, 36}, 108);
    slot->BlockObj = Theme::Plate(card, "Block", whole);
    Theme::Icon(slot->BlockObj, "Padlock", "ui_lock", {0, 36}, 40);
    slot->ImmortalFrame = Theme::Image(card, "ImmortalFrame", "ui_round_edge", whole).Tint(Theme::kBad);

    // A long name takes a second line rather than shrinking out of reading.
    const auto foot = Theme::Plate(card, "Foot", {0, -53, 140, 78});
    slot->NameTxt = Theme::Caption(foot, "Name", "", {0, 15, 132, 44}).Tint(Color::White).Lines(2);
    slot->PieceSlider = Theme::Gauge(foot, "Pieces", Color::Hex(0x2f78c8), {0, -24, 128, 24});
    // The text is the gauge's own label, so its parent is the node in which the stones are placed.
    slot->PieceTxt = slot->PieceSlider->label;
    // An immortal companion's awakening also takes stones: the stone's own icon and count stand in the gauge.
    const Ref<Node> gauge = slot->PieceTxt->node->Parent();
    // Counted from the gauge's middle: the piece text ends at 56 - 60 = -4, the 20 wide icon is
    // centred at 8 and spans -2 to 18, and the stone count spans 20 to 60, the gauge text's right
    // end.
    const float stonesLeft = kPiecesBesideStones - kGaugeText / 2;
    slot->StoneIcon = Theme::Icon(gauge, "StoneIcon", "", {stonesLeft + kStoneIcon / 2 + 2, 0}, kStoneIcon).Hidden();
    slot->StoneTxt = Theme::Body(gauge, "Stones", "", {kGaugeText / 2 - kStoneText / 2, 0, kStoneText, 20})
                         .Font(16)
                         .Lines(1)
                         .Left()
                         .Hidden();
    slot->LevelTxt = Theme::Body(card, "Level", "", {-30, 0, 76, 24}).Left().Font(18);
    Theme::Icon(card, "Star", "icon_star_001", {38, 0}, 20);
    slot->AwakenCountTxt = Theme::Body(card, "Awakening", "", {58, 0, 20, 24}).Font(18);

    slot->MerJobIcon = Theme::Icon(card, "Job", "", {-54, 74}, 32);
    slot->JoinObj = Theme::Icon(card, "Joined", "item_mark_equipped", {54, 44}, 32);
    slot->DispatchObj = Theme::Icon(card, "Away", "hud_dispatch", {-54, 38}, 32);
    slot->NewIconObj = Theme::RedDot(card);
    slot->GuideMissionArrow = UiParts::GuideArrow(card);
    return slot;
}

void ColleagueSlot::SetInfo(const std::shared_ptr<MercenaryInfo>& _info) {
    targetMercenary = _info;
    targetPet = nullptr;
    Fill(_info);
}

void ColleagueSlot::SetInfo(const std::shared_ptr<PetInfo>& _info) {
    targetPet = _info;
    targetMercenary = nullptr;
    Fill(_info);
}

void ColleagueSlot::Fill(const Companion& companion) {
    const Tables::Party* row = companion.Row();
    // Everything below reads the row, so a companion without one is shown as an empty card.
    if (!row) return Clear();

    SetShown(BlockObj, !companion->isGet);
    SetShown(DispatchObj, companion.IsOnExpedition());
    SetShown(JoinObj, companion.IsJoined());
    SetShown(MerJobIcon, !companion.IsPet());
    MerJobIcon->SetSprite(companion.JobIcon());
    GradeImg->SetSprite(CostumeRevealGate::CardBg(row->key, row->Grade));
    CostumeRevealGate::ApplyCardFrame(ImmortalFrame, row->key);
    IconImg->SetSprite(row->Icon);
    LevelTxt->SetText(Format("Lv.{0}", companion->Level));
    NameTxt->SetText(CardName(companion));
    AwakenCountTxt->SetText(ToText(companion->AwakenCount));

    ShowPieces(companion);
    const bool canGrow = CanGrow(companion);
    SetShown(NewIconObj, canGrow);
    if (canGrow) LightNewMarks(companion);
    ShowGuideArrow(row->key);
}

bool ColleagueSlot::CanGrow(const Companion& companion) {
    if (!companion.Row()) return false;
    // PiecesNeeded is tested for having a value, so a need of 0 still counts. An immortal
    // companion has to be owned before its awakening counts; another one may count while not
    // owned.
    const bool awakens =
        companion.PiecesNeeded() && companion.CanAwaken() && (companion->isGet || !companion.IsImmortal());
    return awakens || CanLevelUp(companion);
}

void ColleagueSlot::Clear() {
    targetMercenary = nullptr;
    targetPet = nullptr;
    for (const Ref<Node>& mark : {ImmortalFrame, NewIconObj, JoinObj, DispatchObj}) SetShown(mark, false);
    SetShown(BlockObj, true);
    // A need of 0 hides the stones and gives the piece text the whole gauge back, which matters
    // when the card last showed an immortal companion.
    ShowStones(0);
    for (const Ref<Label>& label : {NameTxt, LevelTxt, AwakenCountTxt}) label->SetText("");
}

void ColleagueSlot::ShowPieces(const Companion& companion) {
    const std::optional<int> need = companion.PiecesNeeded();
    // No value means that there is no further step to fill: the gauge reads MAX and its bar stays
    // empty.
    if (!need) {
        ShowStones(0);
        PieceTxt->SetText("MAX");
        PieceSlider->SetValue(0);
        return;
    }

    const int held = companion->PieceCount;
    const int stones = CostumeRevealGate::AwakeStone(companion.Key(), companion.NextStep());
    ShowStones(stones);
    // Only a step that takes stones uses the narrow layout, with thousands grouped and the bar's
    // value left to CostumeRevealGate.
    if (stones > 0) {
        PieceTxt->SetText(Format("[{0}]{1:#,0}[-]/{2}", CountColor(held >= *need), held, *need));
        PieceSlider->SetValue(CostumeRevealGate::AwakeRatio(companion.Key(), companion.NextStep(), held));
    } else {
        PieceTxt->SetText(Format("[{0}]{1}[-][eed2c3]/{2}[-]", held < *need ? "f94c4c" : "71f33e", held, *need));
        // With 3 of 10 held the bar stands at 0.3. A need below 1 leaves it empty and keeps the
        // division from a zero.
        PieceSlider->SetValue(*need < 1 ? 0 : static_cast<float>(held) / static_cast<float>(*need));
    }
}

void ColleagueSlot::ShowStones(int need) {
    // The same piece as the details panel's: the stone's icon, then what is held of what the step needs.
    SetShown(StoneIcon, need > 0);
    SetShown(StoneTxt, need > 0);
    const float width = need > 0 ? kPiecesBesideStones : kGaugeText;
    // Moves the centre so that the left edge stays put: at width 56 it is (56 - 120) / 2 = -32,
    // spanning -60 to -4; at 120 it is 0.
    PieceTxt->node->SetLocalPosition({(width - kGaugeText) / 2, 0, 0});
    PieceTxt->SetSize({width, PieceTxt->Size().y});
    // Returns only after visibility and width are set, so a need of 0 still restores the plain
    // gauge.
    if (need <= 0) return;
    if (const Tables::Material* stone = Tables::Material::Get(Companion::kAwakeStoneKey)) {
        ImmortalIcons::Apply(StoneIcon, stone->MaterialIcon);
    }
    const int held = CostumeRevealGate::StoneHave();
    StoneTxt->SetText(Format("[{0}]{1:#,0}[-]/{2}", CountColor(held >= need), held, need));
}

void ColleagueSlot::ShowGuideArrow(int partyKey) {
    const Ref<UIGuideMisstion> guide = UIGuideMisstion::Instance;
    const Tables::GuideQuest* quest = guide ? guide->targetQuestTb : nullptr;
    // The anchor is read from index 1 below, so the list needs two entries.
    if (!quest || quest->GuideQuestIconlocation.size() < 2) return;

    // The arrow needs all three: the quest points at the companion list, names this very companion
    // and is not complete.
    SetShown(GuideMissionArrow, quest->GuideQuestIconlocation[1] == kGuideCompanionAnchor &&
                                    quest->GuideQuestIconlocation_Add == partyKey && !guide->isComplete);
}

void ColleagueSlot::OnClickSlot() {
    if (targetPet) {
        UICharInfo::Instance->SetColleagueDetailInfo(targetPet, true);
    } else if (targetMercenary) {
        UICharInfo::Instance->SetColleagueDetailInfo(targetMercenary, true);
    }
}

}  // namespace vorlane
