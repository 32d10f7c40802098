/*
 * Sets the camera rig's offsets every frame to their unscaled values times the scale of the chosen
 * distance. The unscaled values are copied once from each new rig, before the first write, because
 * scaling the rig's own values again would add up from frame to frame. The choice lives in the
 * preferences and is shared by all buttons through static state. Apply also works out the shift
 * that lets visibility checks ignore the chosen distance.
 */
#include "game/battle/field/CameraViewMode.h"

#include "game/battle/field/CameraControl.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/FirstDays.h"
#include "game/foundation/util/UiText.h"
#include "game/modes/rift/CrystalManager.h"
#include "platform/Preferences.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

struct View {
    std::string_view icon;
    std::string_view textKey;
    std::string_view korean;
    std::string_view english;
};

constexpr std::array<View, 3> kViews{{
    {"icon_view_far", "UiMsg_CamView_Far", "원경", "Far"},
    {"icon_view_mid", "UiMsg_CamView_Mid", "중경", "Mid"},
    {"icon_view_near", "UiMsg_CamView_Near", "근경", "Near"},
}};

void Store(int index) {
    Preferences::SetInt(CameraViewMode::PREF_KEY, index);
    Preferences::Flush();
}

}  // namespace

Ref<CameraViewMode> CameraViewMode::Create(Ref<Node> parent, Vec2 position, float size) {
    const Ref<Button> button = Theme::IconButton(parent, "CameraViewBtn", kViews[MID].icon, {position.x, position.y},
                                                 size, {}, std::string(kViews[MID].english));
    const Ref<CameraViewMode> mode = button->node->Add<CameraViewMode>();
    mode->icon = button->node->Find<Sprite>("Icon");
    mode->label = button->node->Find<Label>("Label");
    button->onClick.Set(CLICK_ON(mode, Cycle));
    return mode;
}

int CameraViewMode::Index() {
    // Asked every frame: the preference is read again only once the preferences have changed, the revision first,
    // so that a change made meanwhile is seen at the next call.
    const std::uint64_t now = Preferences::Revision();
    if (now != _readAt) {
        _readAt = now;
        // Clamped because the index is used to look up both the scales and the views.
        _index = Preferences::HasKey(PREF_KEY) ? Clamp(Preferences::GetInt(PREF_KEY, MID), FAR, NEAR) : -1;
    }
    if (_index >= 0) return _index;

    // A new player's first day is seen close up.
    const int day = FirstDays::DayIndex();
    // Returned without being stored, so the question stays open until the day is known to be 1 or
    // later.
    if (day < 1) return MID;
    _index = day == 1 ? NEAR : MID;
    Store(_index);
    return _index;
}

void CameraViewMode::Cycle() {
    _index = (Index() + 1) % static_cast<int>(SCALE.size());
    Store(_index);
    Apply();
    Refresh();
}

void CameraViewMode::Refresh() {
    const View& view = kViews.at(static_cast<std::size_t>(Index()));
    if (icon) icon->SetSprite(view.icon);
    if (label) label->SetText(UiText::Get(view.textKey, view.korean, view.english));
}

void CameraViewMode::Apply() {
    // Cleared first, so that the early returns below leave no shift from an earlier battle.
    WorldShift = Vec3::Zero;
    const Ref<CameraControl> rig = CameraControl::Instance;
    if (!rig) return;

    if (rig != _owner) {
        _owner = rig;
        _basePos = rig->m_BasePos;
        _bossCaptured = false;
    }
    const float scale = SCALE.at(static_cast<std::size_t>(Index()));
    rig->m_BasePos = _basePos * scale;

    // A rift battle moves the boss offset itself.
    const bool ownsBossOffset = !CrystalManager::IsCrystalBattle();
    if (ownsBossOffset) {
        // Captured apart from the base offset, because the first frames with a rig may belong to a
        // rift battle, where this is skipped.
        if (!std::exchange(_bossCaptured, true)) _bossPos = rig->BossModePos;
        rig->BossModePos = (_bossPos * scale).WithX(_bossPos.x);
    }

    const Ref<GameManager> game = GameManager::Instance;
    if (!game || game->isWin) return;
    if (game->CurrentGameMode != GAME_MODE::BOSS) {
        // With an unscaled z of -10 and a scale of 1.6 the rig stands at -16 and the shift is -6,
        // so a shifted point lies as far from the rig as it would at -10.
        WorldShift = _basePos * (scale - 1);
    } else if (ownsBossOffset) {
        WorldShift = _bossPos.WithX(0) * (scale - 1);
    }
    // The offsets apply to the rig's local position, whereas the shift is added to points in the
    // world.
    if (const Ref<Node> parent = rig->node->Parent()) WorldShift = parent->WorldMatrix().Vector(WorldShift);
}

}  // namespace vorlane
