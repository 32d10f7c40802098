/*
 * Composes the title's text and sizes the sprite behind the team power label. The width functions
 * only measure, while WithNick and FitTeamPower also change the label's settings.
 */
#include "game/ui/hud/HudTitleLines.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/util/UiText.h"
#include "game/stats/power/PowerPreview.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/text/Markup.h"

namespace vorlane {

std::string HudTitleLines::WithNick(Ref<Label> lbl, const std::string& firstLine) {
    const std::string nick = UiText::Nickname(AccountManager::Instance()->NickName);
    // With no label or no nickname the label's settings stay untouched.
    if (!lbl || nick.empty()) return firstLine;

    lbl->SetMaxLines(2);
    lbl->SetHeight(TITLE_HEIGHT);
    // Markup is stripped from the nickname so that its own tags cannot upset the colour pair
    // around it.
    return Concat(firstLine, "\n[FFF5DE]", Markup::Strip(nick), "[-]", PowerPreview::Suffix());
}

void HudTitleLines::FitTeamPower(Ref<Label> lbl, Ref<Node> obj) {
    if (!lbl) return;
    // Set before the width is read below, so that the label is not held to its old box.
    lbl->SetOverflow(Overflow::GrowFreely);
    lbl->SetMaxLines(1);

    Ref<Sprite> back = obj ? obj->Get<Sprite>() : nullptr;
    if (!back) back = lbl->node->Parent()->Get<Sprite>();
    if (!back) return;
    back->SetWidth(TeamPowerWidth(lbl));
}

float HudTitleLines::TeamPowerWidth(Ref<Label> lbl) {
    if (!lbl) return TEAM_BG_MIN_WIDTH;
    // The reach to the right is doubled because the band extends equally both ways: a label 300
    // wide at x 0 gives (300 + 28) * 2 = 656.
    const float reach = lbl->node->LocalPosition().x + lbl->Width() + TEAM_BG_PAD;
    return std::max(TEAM_BG_MIN_WIDTH, std::ceil(reach * 2));
}

float HudTitleLines::TeamPowerWordsWidth(Ref<Label> lbl) {
    if (!lbl) return TEAM_BG_MIN_WIDTH;
    // The words are centred on the band.
    const float reach = std::abs(lbl->node->LocalPosition().x) + lbl->Width() / 2 + TEAM_BG_PAD;
    // Here the same label gives (150 + 28) * 2 = 356, with no minimum applied.
    return std::ceil(reach * 2);
}

}  // namespace vorlane
