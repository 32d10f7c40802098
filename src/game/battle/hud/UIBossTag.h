#pragma once

#include <optional>

#include "engine/Component.h"

namespace vorlane {

class Label;
class ProgressBar;
class UiEffect;

/// The boss's name and health at the top of the screen, its entrance, and the countdown of a boss farm window.
class UIBossTag : public Component {
public:
    static constexpr bool kWorksForTheEye = true;

    /// Builds the bar, hidden, under a node at the screen's centre (BossBarsLayout.cpp).
    static Ref<UIBossTag> Make(Ref<Node> parent);

    Ref<Node> rootObj;  ///< The whole bar.
    Ref<Node> bossObj;  ///< Its emblem.
    Ref<ProgressBar> bossHp;
    Ref<Label> BossHpPercentText;
    Ref<Label> BossNameTxt;
    Ref<UiEffect> notiEnterBossAnim;
    Ref<Label> farmTimerLabel;

    void SetActive(bool show);
    bool IsShown() const { return rootObj && rootObj->ActiveSelf(); }
    Ref<ProgressBar> HpSlider() const { return bossHp; }

    /// Shows this bar and the boss's buff bar, and plays the entrance.
    void StartBossMatch();
    void PlayBossImg();
    void HideBossSpr();
    /// Shows the health of the session's boss. Its share in words waits, where nothing sees the HUD, for a look
    /// (`ShowAwaited`), which writes it as it stood at the last change.
    void SetBossHP();
    void ShowAwaited();
    bool Awaits() const { return awaitedShare.has_value(); }
    /// For modes that keep their boss's health elsewhere.
    void SetGaugeOverride(float ratio, const std::string& text);
    /// Shows the name with the element of the session's boss.
    void SetBossName(const std::string& name);

private:
    void OnFrame() override;
    /// Puts the entrance's banner at its designed height, or lower where the boss's buffs hang down to it.
    void PlaceEntrance();

    int shownFarmSeconds = -1;
    std::optional<float> awaitedShare;  ///< The bar's value that its words have not been written for.
    std::optional<Vec3> entranceAt;     ///< The banner's designed place, kept at its first showing.
};

}  // namespace vorlane
