/*
 * Fills and drives the help page about equipment. Show writes two columns of localised text, whose
 * headings LinkBullet turns into links; a tap on one goes through EquipHelpLinkLabel to
 * OnClickLink, which formats the matching sheet with the rule constants in force and shows it over
 * the page. The one panel is kept in the static _panel, which Create sets, so the operations check
 * it before they touch the page. Show places the columns anew, so a turned screen needs no more
 * than closing the page.
 */
#include "game/content/inventory/EquipHelpTab.h"

#include <algorithm>

#include "base/Format.h"
#include "base/Numbers.h"
#include "game/content/hero/HelpTextColor.h"
#include "game/content/smithy/ImmortalGate.h"
#include "game/content/smithy/ImmortalPromote.h"
#include "game/foundation/records/ItemRules.h"
#include "game/foundation/tables/Define.h"
#include "game/stats/balance/EquipDupRule.h"
#include "game/stats/balance/EquipSlotMods.h"
#include "game/ui/UiManager.h"
#include "game/ui/UiParts.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Label.h"

namespace vorlane {
namespace {

constexpr int kColumnFont = 20;
constexpr const char* kGap = "\n\n";

std::string Txt(std::string_view key) {
    return UiManager::GetText(key);
}

/// The chance, in percent, that combining gives that quality.
std::string Q(int quality) {
    // The fraction is dropped, so 12.7 reads as "12". A grade without a row reads "?", which keeps
    // the rest of the sheet readable.
    const Tables::Define* row = Tables::Define::Get(Concat("Combine_Quality_Grade_", quality));
    return row ? ToText(TruncToInt(row->value)) : "?";
}

std::string N(std::int64_t number) {
    return ToText(number, "#,0");
}

std::string LeftColumn() {
    return Txt("UI_EQ_HELP_TITLE") + kGap + Txt("UI_EQ_HELP_EQUIP") + kGap +
           EquipHelpTab::LinkBullet(Txt("UI_EQ_HELP_COMBINE"), EquipHelpTab::LINK_COMBINE) + kGap +
           EquipHelpTab::LinkBullet(Txt("UI_EQ_HELP_IMMORTAL"), EquipHelpTab::LINK_IMMORTAL);
}

std::string CompanionParagraph() {
    // The paragraph brings its own leading gap, so leaving it out adds no blank lines to the
    // column. It links to its sheet only while EquipSlotMods is enabled too; with the duplicate
    // rule alone it is plain text.
    if (!EquipDupRule::Enabled) return {};
    if (!EquipSlotMods::Enabled) return kGap + Txt("UI_EQ_HELP_DUP");
    return kGap + EquipHelpTab::LinkBullet(Txt("UI_EQ_HELP_DUP"), EquipHelpTab::LINK_DUP) + " " +
           Txt("UI_EQ_HELP_DUP2");
}

std::string RightColumn() {
    return Txt("UI_EQ_HELP_DISASSEMBLE") + kGap +
           EquipHelpTab::LinkBullet(Txt("UI_EQ_HELP_SMITHY"), EquipHelpTab::LINK_SMITHY) + CompanionParagraph() + kGap +
           Txt("UI_EQ_HELP_COSTUME") + kGap + Txt("UI_EQ_HELP_NOTE");
}

// Gives an empty text for an unknown id, which OnClickLink takes to mean that there is no sheet to
// open.
std::string SheetText(std::string_view id) {
    if (id == EquipHelpTab::LINK_COMBINE)
        return Format(Txt("UI_EQ_HELP_SUB_COMBINE"), Q(1), Q(2), Q(3), Q(4), Q(5), Q(6));
    if (id == EquipHelpTab::LINK_SMITHY) {
        return Format(Txt("UI_EQ_HELP_SUB_SMITHY"), EquipAwaken::MATERIAL_COUNT, EquipAwaken::IMMORTAL_MATERIAL_COUNT,
                      EquipAwaken::MAX_STEP);
    }
    if (id == EquipHelpTab::LINK_IMMORTAL) {
        // Both wordings get the same five arguments in the same order, so a placeholder must mean
        // the same in either text.
        return Format(Txt(ImmortalGate::Awaken10 ? "UI_EQ_HELP_SUB_IMMORTAL_A10" : "UI_EQ_HELP_SUB_IMMORTAL"),
                      ImmortalPromote::RequiredCount, ImmortalPromote::MATERIAL_COUNT, N(ImmortalPromote::CostDia()),
                      N(ImmortalPromote::CostStone()), EquipAwaken::IMMORTAL_MATERIAL_COUNT);
    }
    return id == EquipHelpTab::LINK_DUP ? Txt("UI_EQ_HELP_SUB_DUP") : "";
}

void ShowWithClick() {
    SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
    EquipHelpTab::Show();
}

}  // namespace

void EquipHelpTab::Create(Ref<Node> inventory) {
    // A holder of its own, since opening the inventory shows every direct child.
    _panel = inventory->AddChild<EquipHelpTab>("EquipHelp");
    // Must come before Close below, which uses the page and the sheet made here.
    _panel->BuildLayout();
    UIOrientationAdapter::OnOrientationChanged().Add(_panel, [] { _panel->OnScreenTurned(); });
    Close();
}

// The bag's upright arrangement would take an open page for one more panel to stack beside the bag, so the page
// closes before the bag is arranged anew; it opens in the new shape.
void EquipHelpTab::OnScreenTurned() {
    Close();
}

bool EquipHelpTab::TryHandle(Ref<Node> toggle) {
    if (!toggle || toggle->Name() != TAB) return false;
    ShowWithClick();
    return true;
}

void EquipHelpTab::Show() {
    if (!_panel) return;
    CloseSub();
    _panel->page->SetActive(true);
    // The boxes get their sizes before the texts are fitted, since the final font size depends on
    // the room.
    _panel->PlaceColumns();

    const Ref<Label> left = _panel->_l1;
    const Ref<Label> right = _panel->_l2;
    const auto setFont = [&](int size) {
        left->SetFontSize(size);
        right->SetFontSize(size);
    };
    left->SetText(HelpTextColor::Apply(LeftColumn(), true));
    right->SetText(HelpTextColor::Apply(RightColumn(), true));
    // Each column shrinks to fit; both then take the smaller size.
    setFont(kColumnFont);
    setFont(std::min(left->FinalFontSize(), right->FinalFontSize()));
    // Comes last, because it measures the first column as printed in the final font.
    _panel->FollowFirstColumn();
}

void EquipHelpTab::Close() {
    CloseSub();
    if (_panel) _panel->page->SetActive(false);
}

void EquipHelpTab::OnClickLink(std::string_view id) {
    const std::string text = SheetText(id);
    if (!_panel || text.empty()) return;
    _panel->_subLabel->SetText(HelpTextColor::Apply(text, false));
    UiParts::FitSheet(*_panel->_subLabel);
    _panel->_sub->SetActive(true);
}

void EquipHelpTab::CloseSub() {
    if (_panel) _panel->_sub->SetActive(false);
}

// One layer goes per press: with a sheet open, the first press closes the sheet, the second the
// page, and a third returns false and is left to the caller.
bool EquipHelpTab::ConsumeBack() {
    if (!_panel || !_panel->page->ActiveSelf()) return false;
    if (_panel->_sub->ActiveSelf()) {
        CloseSub();
    } else {
        Close();
    }
    return true;
}

std::string EquipHelpTab::LinkBullet(std::string text, std::string_view id) {
    constexpr std::string_view kBullet = "■ ";
    const std::size_t bullet = text.find(kBullet);
    if (bullet == std::string::npos || id.empty()) return text;

    const std::size_t start = bullet + kBullet.size();
    // A colon that is not found gives npos, the largest value, so the minimum picks whichever kind
    // comes first. For "■ Combine: text" the heading starts at byte 4, as the bullet takes three
    // bytes and the space one, and the colon is at byte 11.
    const std::size_t colon = std::min(text.find(':', start), text.find("：", start));
    // Leaves the text alone if the heading is empty or its line ends before a colon. Without any
    // colon the left side is npos, so this holds whether or not a line break follows.
    if (colon == start || colon >= text.find('\n', start)) return text;
    return text.replace(start, colon - start, HelpTextColor::Link(std::string(id), text.substr(start, colon - start)));
}

void EquipHelpLinkLabel::OnClick() {
    if (!_label) _label = node->Get<Label>();
    if (const std::optional<std::string> link = _label->LinkAtLastTouch()) {
        EquipHelpTab::OnClickLink(*link);
    } else {
        EquipHelpTab::Close();
    }
}

void EquipHelpButton::OnClick() {
    ShowWithClick();
}

}  // namespace vorlane
