/*
 * Keeps one static reference to the menu's guild entry, so that callers can show, hide or badge it
 * without holding it. Until Make has run, and again once the entry is destroyed, the static calls
 * do nothing or answer false or null. Showing and hiding act on the grid's cell around the button,
 * and the menu is fitted again only when that state really changes.
 */
#include "game/social/guild/GuildMenuEntry.h"

#include "game/social/guild/GuildManager.h"
#include "game/social/guild/UIGuild.h"
#include "game/ui/UiManager.h"
#include "game/ui/hud/HudLayout.h"
#include "widgets/Grid.h"

namespace vorlane {

Ref<GuildMenuEntry> GuildMenuEntry::Make(Ref<Node> button) {
    // Registered at once: the entry starts hidden, and a hidden node's components are created only once shown.
    const Ref<GuildMenuEntry> entry = button->Add<GuildMenuEntry>();
    _inst = entry;
    entry->Item()->SetActive(GuildManager::Exists() && GuildManager::Open());
    return entry;
}

// Climbs from the button until the parent carries a Grid, so the result is the grid's direct
// child; with no Grid above, the button's own node stands in. The first answer is kept.
Ref<Node> GuildMenuEntry::Item() {
    if (_item) return _item;
    Ref<Node> at = node;
    while (at->Parent() && !at->Parent()->Get<Grid>()) at = at->Parent();
    _item = at->Parent() ? at : Ref<Node>(node);
    return _item;
}

void GuildMenuEntry::SetVisible(bool on) {
    if (!_inst) return;
    const Ref<Node> item = _inst->Item();
    if (item->ActiveSelf() == on) return;
    item->SetActive(on);
    if (UiManager::Instance && UiManager::Instance->MenuObj) HudLayout::FitMenu(UiManager::Instance->MenuObj);
}

bool GuildMenuEntry::Visible() {
    return _inst && _inst->Item()->ActiveSelf();
}

Ref<Node> GuildMenuEntry::NotiObj() {
    if (!_inst) return nullptr;
    if (!_inst->_noti) _inst->_noti = _inst->Item()->FindDeep("Noti");
    return _inst->_noti;
}

void GuildMenuEntry::SetBadge(bool on) {
    const Ref<Node> badge = NotiObj();
    if (badge && badge->ActiveSelf() != on) badge->SetActive(on);
}

Ref<UIPopup> GuildMenuEntry::EntryWindow() const {
    return UIGuild::Instance;
}

void GuildMenuEntry::OnClick() {
    UIGuild::OpenGuild();
}

void GuildMenuEntry::OnDestroy() {
    // Only the registered entry clears the reference: when a later Make has replaced it, the older
    // entry's end leaves the new one in place.
    if (_inst == Ref<GuildMenuEntry>(this)) _inst = nullptr;
}

}  // namespace vorlane
