/*
 * Builds the node trees of the boss's health bar and buff bar, and stores in each component's
 * fields the parts that change later. Both bars are pinned to the top and take their place and
 * width from the same two constants, so changing one moves or resizes both. The health bar's root,
 * the farm timer, the entrance effect and the buff bar all start hidden.
 */
#include "game/battle/hud/BuffSlot.h"
#include "game/battle/hud/UIBossTag.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/ui/UiParts.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kBarY = 216;
constexpr float kBarWidth = 440;

Ref<UiEffect> BuildEntrance(Ref<Node> parent) {
    const auto entrance = Theme::Effect(parent, "BossEnter", "boss_enter", {0, 64, 400, 400}).Hidden();
    UiParts::Band(entrance, "Band", {0, 0, 720, 88}, Color::Hex(0x3a060c, 0.85F), 640);
    UiParts::Shout(entrance, "Title", "UI_BOSS_ENTER"_key, {0, 0, 560, 72}, 52, Color::Hex(0x7a0d16));
    return entrance;
}

}  // namespace

Ref<UIBossTag> UIBossTag::Make(Ref<Node> parent) {
    const Ref<Node> holder = Theme::Group(parent, "BossTag");
    // The component sits on the holder, not on the root, so hiding the root leaves the component's
    // own node and the farm timer alone.
    const Ref<UIBossTag> tag = holder->Add<UIBossTag>();
    tag->rootObj = Theme::Group(holder, "Root").Hidden();

    const auto bar = Theme::Area(tag->rootObj, "Bar", {0, kBarY, kBarWidth, 28}).Pin(Pivot::Top);
    tag->bossHp = Theme::Gauge(bar, "Hp", Theme::kFoeHealth, {0, 0, kBarWidth, 28});
    tag->BossHpPercentText = tag->bossHp->label;
    // Half the bar's width plus 12 to the left: x = -220 - 12 = -232.
    tag->bossObj = Theme::Icon(bar, "Emblem", "boss_emblem", {-kBarWidth / 2 - 12, 4}, 56);
    tag->BossNameTxt = Theme::Body(bar, "Name", "", {0, 28, kBarWidth - 48, 28}).Font(20).Lines(1);

    // Outside the root: the challenge that is being farmed shows no health bar.
    const auto farm = Theme::Area(holder, "Farm", {0, kBarY, kBarWidth, 28}).Pin(Pivot::Top);
    tag->farmTimerLabel = Theme::Body(farm, "FarmWindowTimer", "", {0, 0, 320, 28}).Font(20).Scaled(1.15F).Hidden();

    tag->notiEnterBossAnim = BuildEntrance(tag->rootObj);
    return tag;
}

Ref<UiBossBuffTag> UiBossBuffTag::Make(Ref<Node> parent) {
    const Ref<Node> holder =
        Theme::Area(parent, "BossBuffTag", {0, kBarY - 48, kBarWidth, 60}).Pin(Pivot::Top).Hidden();
    const Ref<UiBossBuffTag> tag = holder->Add<UiBossBuffTag>();

    // The row starts 16 units in from the bar's left end: x = -220 + 16 = -204.
    tag->BuffGrid = Theme::Cells(holder, "Slots", {-kBarWidth / 2 + 16, 0}, BuffSlot::kCellSize);
    tag->BuffGrid->pivot = Pivot::Left;
    tag->BuffSlotTrans = tag->BuffGrid->node;

    const UiParts::BuffDescParts desc =
        UiParts::BuffDescBox(holder, "Description", {0, -36}, {kBarWidth, 152}, CLICK_ON(tag, OnClickCloseBuffDesc));
    // The box has its own switch, so showing the bar does not open an empty description.
    desc.box->node->SetActive(false);
    tag->BuffDescObj = desc.box->node;
    tag->BuffName = desc.name;
    tag->BuffDesc = desc.desc;
    tag->BuffCaster = desc.caster;
    return tag;
}

}  // namespace vorlane
