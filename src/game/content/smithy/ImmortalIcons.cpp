/*
 * Tells by a picture's name whether a given atlas holds it, and puts pictures on sprites and on
 * the buttons that use them as a face.
 */
#include "game/content/smithy/ImmortalIcons.h"

#include "base/Format.h"
#include "game/foundation/records/ItemRules.h"
#include "widgets/Atlas.h"
#include "widgets/Button.h"

namespace vorlane {

namespace {

bool IsInAtlas(std::string_view atlasName, std::string_view spriteName) {
    const AtlasSprite* sprite = Atlas::FindSprite(spriteName);
    // A name that is found in another atlas counts as absent, just like an unknown one.
    return sprite && sprite->atlas->name == atlasName;
}

}  // namespace

bool ImmortalIcons::Has(std::string_view spriteName) {
    return IsInAtlas(RESOURCE_PATH, spriteName);
}

bool ImmortalIcons::HasXmas(std::string_view spriteName) {
    return IsInAtlas(XMAS_RESOURCE_PATH, spriteName);
}

void ImmortalIcons::Apply(Ref<Sprite> spr, std::string_view spriteName) {
    if (!spr) return;

    spr->SetSprite(spriteName);
    const Ref<Button> button = spr->node->Get<Button>();
    // A button whose face is a different sprite keeps its own normal picture.
    if (button && button->face == spr) button->SetNormalSprite(spriteName);
}

std::string ImmortalIcons::GradeBgName(int grade) {
    // Other grades are padded to three digits: 7 gives "item_bg_007".
    return grade == ItemProtect::GOLDEN_GRADE ? "item_bg_gold" : Format("item_bg_{0:000}", grade);
}

}  // namespace vorlane
