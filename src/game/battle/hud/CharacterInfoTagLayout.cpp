#include "game/battle/hud/CharacterInfoTag.h"
#include "game/battle/hud/OffObjTimer.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kNumberLabels = 6;

// Depths count across all tags, so that every number is in front of every gauge. Names and levels are in front of
// every gauge and buff effect too: in a crowd a monster's bar or effect would cross a companion's name wherever it
// stands, and where it stands is the monster's own.
constexpr int kEffectDepth = 5;
constexpr int kTextDepth = 6;
constexpr int kBurstDepth = 10;
constexpr int kNumberDepth = 11;

/// The `fxName` values of the buff rows. Each is also a recipe in data/ui-effects.
constexpr const char* kBuffEffects[] = {"Buff_Stun", "Buff_Blind",  "Buff_Silence", "Buff_Bleed",
                                        "Buff_Burn", "Buff_Poison", "Buff_Down",    "Buff_Chill",
                                        "Buff_Up",   "Buff_Shield", "Buff_Heal",    "Pet_Aura"};

constexpr std::pair<const char*, Color> kCriticalSkins[] = {
    {"critical", Color::Hex(0xffb43c)}, {"double", Color::Hex(0xff5a3c)}, {"triple", Color::Hex(0xff5ad0)},
    {"quadra", Color::Hex(0x9a6bff)},   {"penta", Color::Hex(0x5ae6ff)},
};

void AddNumberLabel(CharacterInfoTag& tag) {
    // The number rises within its spot, which steps aside from the other numbers shown at the same time.
    const Ref<Node> spot = tag.damageParentObj->AddChild("Spot");
    tag.numberSpots.push_back(spot);
    tag.numberSerials.push_back(0);

    const auto burst = Theme::Effect(spot, "Critical", "critical_hit", {0, 12, 150, 150}).Depth(kBurstDepth).Hidden();
    for (const auto& [skin, color] : kCriticalSkins) burst->AddSkin(skin, color);
    tag.criAnims.push_back(burst);
    tag.criOffTimer.push_back(burst->node->Add<OffObjTimer>());

    const auto label = Theme::Body(spot, "Number", "", {0, 0, 200, 40});
    label.Fit(Overflow::GrowFreely).Depth(kNumberDepth).Hidden();
    label->outlineWidth = 3;
    tag.DamageTextList.push_back(label);
}

}  // namespace

Ref<CharacterInfoTag> CharacterInfoTag::Make(Ref<Node> parent) {
    const Ref<Node> root = Theme::Group(parent, "Tag").Hidden();
    const Ref<CharacterInfoTag> tag = root->Add<CharacterInfoTag>();
    tag->isOn = AreTagsShown();

    const Ref<Node> back = Theme::Image(root, "GaugeSpr_Back", "hp_gauge_back", {0, 0, 72, 9});
    tag->gaugeSpr = Theme::Image(root, "GaugeSpr", "hp_gauge_002", {0, 0, 69, 6});
    tag->gaugeObj = tag->gaugeSpr->node;
    tag->tagObjs = {back, tag->gaugeObj};
    tag->infoText =
        Theme::Body(root, "Text", "", {0, 0, 200, 24}).Font(16).Fit(Overflow::GrowFreely).Depth(kTextDepth).Hidden();
    tag->infoText->outlineWidth = 2;

    for (const char* name : kBuffEffects) {
        tag->buffEffectDic.push_back(
            {Theme::LoopingEffect(root, name, name, {0, -28, 56, 56}).Depth(kEffectDepth).Hidden()});
    }

    tag->damageParentObj = Theme::Group(root, "Numbers");
    for (int i = 0; i < kNumberLabels; ++i) AddNumberLabel(*tag);
    return tag;
}

}  // namespace vorlane
