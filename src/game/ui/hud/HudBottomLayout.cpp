// The bottom of the HUD: the dock, the fever orb, the skills, the buffs and the feed.
#include "base/Format.h"
#include "game/battle/hud/BuffSlot.h"
#include "game/content/hero/UISkill.h"
#include "game/content/inventory/UIInventory.h"
#include "game/content/missions/LockBtn.h"
#include "game/foundation/tables/HudTables.h"
#include "game/ui/ContentGate.h"
#include "game/ui/UIPopup.h"
#include "game/ui/UiParts.h"
#include "game/ui/Windows.h"
#include "game/ui/cells/GetItemSlot.h"
#include "game/ui/hud/HudEntries.h"
#include "game/ui/hud/HudLayout.h"
#include "game/ui/hud/HudShapes.h"
#include "game/ui/layout/Lanes.h"
#include "widgets/Tween.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Color kExperience = Color::Hex(0x8be05a);
constexpr float kExperienceHeight = 20;

// The dock and the skill bar mirror each other on either side of the fever orb.
constexpr Vec2 kBarSize{568, 88};
// The centre height of both bars: the strip's 20, a gap of 4 and half of the bar's 88 give 68, so
// a bar runs from 24 to 112 above the bottom.
constexpr float kBarY = kExperienceHeight + 4 + kBarSize.y / 2;
// 8 + 284 = 292. The dock stands at +292 and the skill bar at -292, each from its own block's
// origin, which leaves 8 units between that origin and the bar.
constexpr float kBarX = 8 + kBarSize.x / 2;
/// The row of small buttons above the skills.
constexpr float kUpperRowY = 152;

Ref<BuffSlot> AddFixedBuff(Ref<Node> bar, std::string name, std::string_view sprite) {
    const Ref<BuffSlot> slot = BuffSlot::Make(bar, std::move(name));
    slot->icon->SetSprite(sprite);
    slot->node->SetActive(false);
    return slot;
}

}  // namespace

void HudLayout::BuildExperience() {
    const Ref<Node> block = Block("Experience", Pivot::Bottom);
    const Place strip(0, kExperienceHeight / 2, UiScreen::kDesignSize.x, kExperienceHeight);
    const auto back = Theme::Solid(block, "Back", Theme::kShade.WithAlpha(0.9f), strip);
    hud->ExpGause = Theme::Image(block, "Fill", "hud_exp", {strip.center, strip.size - Vec2(0, 2)}).Tint(kExperience);
    hud->ExpGause->SetFillAmount(0);
    // Both layers are tied to the screen's two sides, so that the strip spans a screen wider than
    // the design size. They need the same anchors, or the fill would not line up with its back.
    for (const Ref<Sprite>& layer : {Ref<Sprite>(back), hud->ExpGause}) {
        layer->SetAnchor(Side::Left, Anchor::OnScreen(0, 0));
        layer->SetAnchor(Side::Right, Anchor::OnScreen(1, 0));
    }
    hud->ExpTxt = Theme::Body(block, "Label", "", {strip.center, {320, 24}}).Font(16).Lines(1);
    // BuildAll puts the large blocks on this list at its end. This block and the fever orb's are
    // not among them, so each adds itself.
    hud->OffUIList.push_back(block);
}

void HudLayout::BuildDock() {
    // In a tall window it has the bottom row to itself.
    hud->CenterDown = Block("CenterDown", Lane::Dock);
    const auto dock = Theme::Image(hud->CenterDown, "Dock", "hud_panel", {{kBarX, kBarY}, kBarSize}).Cover();
    constexpr float kCell = 92;
    constexpr float kCaption = 88;
    const auto row = Theme::Cells(dock, "Buttons", {}, {kCell, kBarSize.y});
    // A word too long for its caption at 16 (the German summoning's) reaches into the gaps beside it, which its
    // neighbours' shorter words and the bar's margin leave free.
    constexpr float kCaptionReach = kCell + (kBarSize.x - 6 * kCell);

    for (const Tables::HudEntry* entry : HudEntries::Of("dock")) {
        const Ref<UIPopup> window = Windows::Find(entry->Window);
        const auto button =
            Theme::Clickable(Theme::Area(row, entry->Node, {0, 0, 88, 80}), window ? Opens(window) : Click{});
        button->face = button->icon = Theme::Icon(button, "Icon", entry->Sprite, {0, 11}, 56);
        // At the theme's smallest size, which the longest caption needs, so that all of them keep one size.
        button->label =
            Theme::Body(button, "Label", Wording::Key(entry->Text), {0, -28, kCaption, 24}).Font(16).Lines(1);
        // The caption is 88 wide and may grow to 92 + (568 - 6 * 92) = 108. The sum counts on six
        // cells in the dock.
        button->label->node->Add<CaptionReach>(kCaption, kCaptionReach);
        const Ref<Node> dot = Theme::RedDot(button->icon);
        BindBadge(*entry, dot);
        if (const auto spot = ParseEnum<HudSpot>(entry->Spot)) MarkSpot(*spot, button);
        if (entry->Hidden) button.Object()->SetActive(false);
        // LayLock has to run before KeepDotUnderLock, which looks for a child named "Lock" and
        // does nothing without one. The hooks come last, so that they get the entry once its badge
        // and its lock are dealt with.
        ContentGate::LayLock(button, entry->Lock);
        KeepDotUnderLock(button, dot);
        HudEntries::Finished(*entry, button);
    }
}

void HudLayout::BuildFever() {
    constexpr float kOrb = 96;
    // Upright it stands at the left, beside the dock, however wide the screen.
    const Ref<Node> block = Block("Fever", Lane::Fever);
    // The orb's centre is at 78, ten above the bars', and its back of 108 spans 24 to 132, so its
    // foot is level with theirs.
    const auto orb = Theme::Group(block, "Orb", {0, kBarY + 10});
    hud->FeverAnim = Theme::Effect(orb, "Flames", "glow", {0, 8, 200, 200}).Hidden();
    hud->FeverAnim->AddClip("action", "flame");

    Theme::Image(orb, "Back", "hud_disc", {0, 0, kOrb + 12, kOrb + 12});
    hud->FeverSlider = Theme::Image(orb, "Fill", "hud_fever_fill", {0, 0, kOrb, kOrb});
    hud->FeverSlider->fillDirection = FillDirection::BottomToTop;
    hud->FeverSlider->SetFillAmount(0);
    Theme::Icon(orb, "Emblem", "hud_fever", {0, 14}, 48);
    hud->FeverPercentTxt = Theme::Body(orb, "Percent", "", {0, -22, 80, 28}).Font(20).Lines(1);
    MarkSpot(HudSpot::FLOOD_GAUGE, orb);

    constexpr int kFlyingStones = 8;
    for (int stone = 0; stone < kFlyingStones; ++stone) {
        hud->puriList.push_back(Theme::Icon(block, "Stone", "goods_stone", {}, 36).Hidden());
    }
    hud->OffUIList.push_back(block);
}

void HudLayout::BuildSkills(Ref<Node> block) {
    constexpr float kSlot = 72;
    constexpr float kFace = kSlot - 8;
    const Click presses[] = {CLICK_ON(hud, OnClickSkill1), CLICK_ON(hud, OnClickSkill2), CLICK_ON(hud, OnClickSkill3),
                             CLICK_ON(hud, OnClickSkill4), CLICK_ON(hud, OnClickSkill5), CLICK_ON(hud, OnClickSkill6)};

    const auto bar = Theme::Image(block, "SkillBar", "hud_panel", {{-kBarX, kBarY}, kBarSize}).Cover();
    // Six cells of 78 take 468 of the bar's 568. The shift by 44 to the left leaves the right end
    // to the attack button, which at 236 with a width of 80 spans 196 to 276.
    const auto row = Theme::Cells(bar, "Skills", {-44, 0}, {kSlot + 6, kSlot});
    for (const Click& press : presses) {
        const auto slot =
            Theme::Image(row, Concat("Skill", row->node->ChildCount() + 1), "skill_a_bg001", {0, 0, kSlot, kSlot});
        Theme::Clickable(slot, press);
        // Each turn adds one item to SkillBgs, SkillPlus, SkillIcons, m_SkillTimer, SkillMp and
        // m_SkillTimerText, so that one index reaches all the parts of a slot; leaving one out for
        // a slot would shift those of the later slots. This push also has to come before the
        // padlock, as the size then is the slot's number counted from 1: the second slot asks for
        // OpenSkillSlot_2.
        hud->SkillBgs.push_back(slot);
        hud->SkillPlus.push_back(Theme::Image(slot, "Plus", "hud_empty_slot", {0, 0, kFace, kFace}));
        Theme::Icon(hud->SkillPlus.back(), "Sign", "ui_plus", {0, 7}, 24).Tint(Theme::kMuted.WithAlpha(0.6f));
        hud->SkillIcons.push_back(Theme::Icon(slot, "Icon", "", {}, kFace).Hidden());

        const auto cover = Theme::Image(slot, "Cover", "hud_cooldown", {0, 0, kFace, kFace}).Hidden();
        cover->fillDirection = FillDirection::CounterClockwise;
        hud->m_SkillTimer.push_back(cover);
        hud->SkillMp.push_back(
            Theme::Image(slot, "NoMana", "ui_round", {0, 0, kFace, kFace}).Tint(Color::Hex(0x0a2470, 0.7f)).Hidden());
        Theme::Icon(hud->SkillMp.back(), "Drop", "hud_mana", {18, 18}, 24);
        hud->m_SkillTimerText.push_back(Theme::Body(slot, "Time", "", {0, 0, kFace, 32}).Lines(1));
        // The first slot is always open; the others open with the guide.
        if (hud->SkillBgs.size() > 1) {
            // A shut slot shows its padlock alone; its "Empty" comes once it opens.
            LockBtn::Make(slot, Format("OpenSkillSlot_{0}", hud->SkillBgs.size()))->onOpen = [] {
                // The padlock may open long after the HUD is built, so the manager is looked up at
                // that moment, and nothing happens if there is none.
                if (UiManager::Instance) UiManager::Instance->SetSkillTimerText();
            };
        }
    }
    // Only the first four slots get a spot for the guide. The sum needs SKILL_1 and the three
    // spots after it to follow one another in HudSpot, and the row's children to be the slots in
    // order.
    for (int slot = 0; slot < 4; ++slot) {
        MarkSpot(static_cast<HudSpot>(static_cast<int>(HudSpot::SKILL_1) + slot), row->node->Child(slot));
    }

    const auto attack = Theme::IconButton(bar, "Attack", "hud_attack", {236, 0}, 80, CLICK_ON(hud, OnClickAttack));
    attack->icon->SetSize(56, 56);
    attack->face = Theme::Image(attack, "Disc", "hud_attack_disc", {0, 0, 80, 80});
    attack->face->node->MoveToFirst();
    hud->attackButton = attack;
}

// One label serves two states. With a skill it stands in the middle of the slot, white and at size
// 22; without one it is muted, at size 16 and 18 units down, clear of the plus sign, which sits 7
// above the middle.
void HudLayout::PlaceSkillLabel(Label& label, bool hasSkill) {
    label.node->SetLocalPosition({0, hasSkill ? 0.0f : -18.0f, 0});
    label.outlineWidth = 3;
    label.SetFontSize(hasSkill ? 22 : 16);
    label.SetColor(hasSkill ? Color::Hex(0xffffff) : Theme::kMuted.WithAlpha(0.7f));
}

// Sets the same four properties as PlaceSkillLabel, so that the two can take turns on one label
// and neither leaves anything of the other behind.
void HudLayout::PlaceQueueLabel(Label& label) {
    label.node->SetLocalPosition({0, -20, 0});
    label.outlineWidth = 3;
    label.SetFontSize(16);
    label.SetColor(Color::Hex(0xffffff));
}

void HudLayout::BuildBattleButtons(Ref<Node> block) {
    constexpr float kSize = 56;
    const Ref<UISkill> skills = UISkill::Instance;
    const Click presets[] = {CLICK_ON(skills, OnClickSkillPresetButton1), CLICK_ON(skills, OnClickSkillPresetButton2),
                             CLICK_ON(skills, OnClickSkillPresetButton3)};
    const auto row = Theme::Cells(block, "Presets", {-496, 134}, {48, 36});
    for (const Click& apply : presets) {
        // Taken before the tab is made, the count starts at 0: the second tab has index 1, the
        // name Preset2 and the spot after SKILL_SET_1. The three spots must therefore follow one
        // another in HudSpot.
        const int index = row->node->ChildCount();
        const auto tab = Theme::Image(row, Concat("Preset", index + 1), "hud_pill", {0, 0, 44, 32});
        const Ref<Toggle> toggle = tab->node->Add<Toggle>();
        toggle->group = row;
        toggle->onMark = Theme::Image(tab, "On", "hud_pill_on", {0, 0, 44, 32}).Hidden();
        toggle->label = Theme::Body(tab, "Label", ToText(index + 1), {0, 0, 40, 28}).Font(18);
        TouchArea::Of(tab)->onClick.Set(apply);
        hud->skillPresetToggles.push_back(toggle);
        MarkSpot(static_cast<HudSpot>(static_cast<int>(HudSpot::SKILL_SET_1) + index), tab);
    }

    MarkSpot(HudSpot::IDLE, RoundButton(block, "SleepBtn", "hud_sleep", "HUD_SLEEP"_key, {-200, kUpperRowY}, kSize,
                                        CLICK_ON(hud, OnClickSleepModeOn)));
    // The rift's manager takes this one over, shows it while the rift is open and places it above the sleep button.
    RoundButton(block, "WorldBossBtn", "hud_rift", "HUD_RIFT"_key, {-200, kUpperRowY + 80}, kSize).Hidden();

    const auto bag = RoundButton(block, "Bag", "hud_bag", "HUD_BAG"_key, {-128, kUpperRowY}, kSize,
                                 CLICK_ON(UIInventory::Instance, OnClickEtcInven));
    bag->onClick.Add(Opens(UIInventory::Instance));
    hud->BagObj = bag;
    hud->BagNewObj = Theme::RedDot(bag);
    MarkSpot(HudSpot::BAG, bag);

    const auto autoPlay =
        RoundButton(block, "Auto", "hud_auto", "HUD_AUTO"_key, {-56, kUpperRowY}, kSize, CLICK_ON(hud, OnClickAuto));
    autoPlay->face = nullptr;
    // This is the icon's node and not the button's, so the spin below turns the picture alone,
    // while the disc and the caption stay still.
    hud->AutoObj = autoPlay->icon->node;
    const Ref<TweenRotation> spin = TweenRotation::Begin(hud->AutoObj, 2, {0, 0, -360});
    spin->style = TweenStyle::Loop;
    // Its turn is read by nothing but the eye, and set otherwise only once the spin stops.
    spin->forTheEye = true;
    spin->Stop();
    MarkSpot(HudSpot::AUTO, autoPlay);
}

void HudLayout::BuildBuffs(Ref<Node> block) {
    constexpr Vec2 kCorner{8, 116};
    hud->BuffGrid = Theme::Cells(block, "Buffs", kCorner, BuffSlot::kCellSize);
    hud->BuffGrid->pivot = Pivot::BottomLeft;
    const Ref<Node> bar = hud->BuffSlotTrans = hud->BuffGrid->node;

    const Ref<BuffSlot> fever = AddFixedBuff(bar, "Fever", "hud_buff_fever");
    fever->SetTap(CLICK_ON(fever, OnClickFeverBuff));
    hud->FeverBuffIcon = fever->node;
    const Ref<BuffSlot> gold = AddFixedBuff(bar, "HotTimeGold", "hud_buff_gold");
    gold->SetTap(CLICK_ON(gold, OnClickHotTimeGoldUpBuff));
    const Ref<BuffSlot> drops = AddFixedBuff(bar, "HotTimeDrops", "hud_buff_drops");
    drops->SetTap(CLICK_ON(drops, OnClickHotTimeDropRateUpBuff));
    hud->HotTimeBuffIcons = {gold->node, drops->node};
    const Ref<BuffSlot> goblin = AddFixedBuff(bar, "TreasureGoblin", "hud_buff_goblin");
    goblin->SetTap(CLICK_ON(goblin, OnClickGoblinIcon));
    hud->TreasureGoblinIcon = goblin->node;
    hud->TreasureGoblinTimeTxt = goblin->txt;

    // A slot puts the box at its own position plus (-260, -165). From this origin that is just above the slot.
    const auto origin = Theme::Page(block, "BuffDescOrigin", kCorner + Vec2(400, 344));
    // The box shares the menu's order, above the plain HUD; the menu's button, one order higher,
    // stays above it.
    origin->SetSortingOrder(kMenuOrder);
    const UiParts::BuffDescParts desc =
        UiParts::BuffDescBox(origin, "BuffDesc", {-200, -136}, {360, 136}, CLICK_ON(hud, CloseBuffDesc));
    desc.box->node->Add<KeepOnScreen>();
    desc.box->node->SetActive(false);
    hud->BuffDescObj = desc.box->node;
    hud->BuffName = desc.name;
    hud->BuffDesc = desc.desc;
    hud->BuffCaster = desc.caster;
}

void HudLayout::BuildFeed(Ref<Node> block) {
    hud->GetItemGrid = Theme::Cells(block, "Feed", {8, 184}, GetItemSlot::kSize + Vec2(0, 2), 1);
    // One cell to a line and the pivot at the bottom left make a column whose foot stays at (8,
    // 184), 68 units above the buffs' corner, however many rows it holds.
    hud->GetItemGrid->pivot = Pivot::BottomLeft;
    // The template is a child of the block and not of the grid, so it takes up no cell among the
    // rows.
    hud->GetItemSlotTemplate = GetItemSlot::Create(block, "FeedRow");
}

}  // namespace vorlane
