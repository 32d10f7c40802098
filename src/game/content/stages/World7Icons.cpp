/*
 * Polls the seventh world's rules and mirrors them as buff icons: the curse's damage cut on the
 * hero's bar, the enrage and the last stand on the boss's. Ensure attaches each poller to
 * UiManager's node, and Poll then compares the current values with what was last shown. Slots are
 * made on first need and afterwards kept and toggled, so the boss bar is laid out anew when an
 * icon appears or goes, not when a number changes.
 */
#include "game/content/stages/World7Icons.h"

#include "engine/render/Texture.h"
#include "game/battle/hud/BossStatusResist.h"
#include "game/battle/hud/BuffSlot.h"
#include "game/battle/hud/UiBossBuffTag.h"
#include "game/content/stages/World7Curse.h"
#include "game/content/stages/World7Rules.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Atlas.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// A smaller enrage is not worth an icon.
constexpr double kLeastShownEnrage = 1.05;

}  // namespace

void World7CurseIcon::Ensure() {
    if (UiManager::Instance) UiManager::Instance->node->GetOrAdd<World7CurseIcon>();
}

void World7CurseIcon::Poll() {
    const double rate = World7Curse::ActiveRate();
    const bool isCursed = rate > 0;
    // Without a bar yet, MakeSlot fails before _shown changes, so the next poll tries again.
    if (isCursed && !_slot && !MakeSlot()) return;
    // Rewritten on each cursed poll, even with the slot already up, because the rate may change
    // meanwhile: 0.3 is written as 30 percent.
    if (isCursed) _slot->txt->SetText("-" + Utility::PercentText(ToText(RoundToInt(rate * 100))));

    if (!_slot || std::exchange(_shown, isCursed) == isCursed) return;
    ShowOnHeroBar(_slot, isCursed);
}

bool World7CurseIcon::MakeSlot() {
    const Ref<Node> bar = UiManager::Instance->BuffSlotTrans;
    if (!bar) return false;

    _slot = BuffSlot::Make(bar, "World7CurseBuff");
    _slot->icon->SetSprite(Atlas::FindSprite(ICON) ? ICON : ICON_FALLBACK);
    for (const Ref<TouchArea>& area : _slot->node->GetAllInChildren<TouchArea>()) area->SetEnabled(false);
    _shown = false;
    return true;
}

void World7BossIcons::Ensure() {
    if (UiManager::Instance) UiManager::Instance->node->GetOrAdd<World7BossIcons>();
}

std::string World7BossIcons::FormatMul(double m) {
    return ToText(m, m >= 10 ? "0" : "#,0.#");
}

void World7BossIcons::Poll() {
    const double enrage = World7Rules::EnrageNow();
    const double cut = World7Rules::LastStandNow();
    const std::string factor = FormatMul(enrage);
    const std::string percent = ToText(cut * 100, "#,0.#");

    const Ref<UiBossBuffTag> bar = UiManager::Instance->bossBuffTag;
    // An absent or inactive boss bar gives a null holder, on which Apply hides both entries
    // whatever their values.
    const Ref<Node> holder = bar && bar->node->ActiveInHierarchy() ? bar->BuffSlotTrans : nullptr;
    // Both results are stored before they are tested, since a short-circuited || would leave the
    // second entry without its update.
    const bool enrageChanged = Apply(_enrage, enrage >= kLeastShownEnrage ? "x" + factor : "", factor, holder);
    const bool standChanged = Apply(_stand, cut > 0 ? "-" + Utility::PercentText(percent) : "", percent, holder);
    if (!bar || (!enrageChanged && !standChanged)) return;

    BossStatusResistIcon::KeepFirst(bar);
    bar->BuffGrid->Reposition();
}

bool World7BossIcons::Apply(Entry& entry, const std::string& text, std::string descArg, Ref<Node> holder) {
    if (text.empty() || !holder) {
        SetShown(entry.slot, false);
        return std::exchange(entry.shown, false);
    }
    if (!entry.slot) MakeSlot(entry, holder);
    // Stored on every update, so that a tap on an icon that has long been up describes the latest
    // value.
    entry.descArg = std::move(descArg);
    entry.slot->txt->SetText(text);
    // A slot that was switched off elsewhere counts as changed too, and is shown and laid out
    // again.
    if (entry.shown && entry.slot->node->ActiveSelf()) return false;

    SetShown(entry.slot, true);
    entry.shown = true;
    return true;
}

void World7BossIcons::MakeSlot(Entry& entry, Ref<Node> holder) {
    entry.slot = BuffSlot::Make(holder, entry.name);
    entry.slot->SetTap(CLICK(ShowDesc, entry.descId));
    entry.shown = false;

    const std::shared_ptr<Texture> picture = Texture::Load(entry.texPath);
    // A missing texture leaves the slot with the icon it was made with.
    if (!picture) return;
    const Ref<Sprite> icon = entry.slot->icon;
    const Rect box = icon->LocalBox();
    icon->SetSprite({});
    Theme::Picture(icon, "W7Icon", {box.Center(), box.Size()})->SetTexture(picture);
}

void World7BossIcons::ShowDesc(int descId) {
    const Entry& entry = descId == KEY_ENRAGE ? _enrage : _stand;
    const Ref<UiBossBuffTag> bar = UiManager::Instance->bossBuffTag;
    if (bar)
        bar->SetBuffDesc(entry.nameKey, Utility::FmtSafe(UiManager::GetText(entry.descKey), entry.descArg), descId, "");
}

}  // namespace vorlane
