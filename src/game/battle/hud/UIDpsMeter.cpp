#include "game/battle/hud/UIDpsMeter.h"

#include <utility>

#include "engine/Time.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/UiManager.h"
#include "platform/Preferences.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/UiScreen.h"

namespace vorlane {
namespace {

constexpr const char* kNothing = "[555555]-[-]";
constexpr const char* kGold = "ffd700";
constexpr int kTotalRow = DpsMeter::MAX;

std::string N(double value) {
    return value > 0 ? Utility::ToPowerString(value) : "0";
}

std::string Colored(std::string_view text, std::string_view color) {
    return Format("[{0}]{1}[-]", color, text);
}

std::string Val(double value, std::string_view color) {
    return value > 0 ? Colored(N(value), color) : kNothing;
}

std::string Pct(double share, std::string_view color) {
    return share > 0 ? Format("[{0}]{1}[-]", color, Utility::PercentText(share * 100, "#,0.0")) : kNothing;
}

const char* SubjColor(int source) {
    return source == DpsMeter::Player ? "ffff00" : "14d0d0";
}

const char* ColorOf(UIDpsMeter::Col column, int source) {
    switch (column) {
        case UIDpsMeter::RESO: return "b48cff";
        case UIDpsMeter::SKILL: return source == DpsMeter::Player ? "8fd0ff" : SubjColor(source);
        case UIDpsMeter::HEAL: return "8fe38f";
        case UIDpsMeter::DEF: return "f0a070";
        default: return SubjColor(source);
    }
}

double FigureOf(UIDpsMeter::Col column, int source) {
    switch (column) {
        case UIDpsMeter::RESO: return DpsMeter::ResonanceDamageD(source);
        case UIDpsMeter::ATK: return DpsMeter::AutoDamageD(source);
        case UIDpsMeter::SKILL: return DpsMeter::SkillDamageD(source);
        case UIDpsMeter::HEAL: return static_cast<double>(DpsMeter::TotalHeal(source));
        case UIDpsMeter::DEF: return static_cast<double>(DpsMeter::TotalTaken(source));
        default: return DpsMeter::TotalDamageD(source);
    }
}

std::string RowName(int row) {
    if (row == kTotalRow) return Colored(UiText::Get("UiMsg_DpsMeter_Total", "합계", "Total"), kGold);
    return Colored(DpsMeter::LabelOf(row), SubjColor(row));
}

void Store(const char* key, int value) {
    Preferences::SetInt(key, value);
    Preferences::Flush();
}

}  // namespace

void UIDpsMeter::EnsureCreated() {
    if (Instance || UiRoot::All().empty()) return;
    const Ref<Node> root = UiRoot::All().front()->node;
    Instance = root->AddChild<UIDpsMeter>("UIDpsMeter");
    Instance->Build(root);
}

void UIDpsMeter::SetVisible(bool on) {
    DpsMeter::Visible = on;
    if (on) EnsureCreated();
    if (Instance) Instance->ApplyVisible();
}

void UIDpsMeter::Toggle() {
    DpsMeter::Visible = !DpsMeter::Visible;
    if (Instance) Instance->ApplyVisible();
}

void UIDpsMeter::SetColumn(int col, bool on) {
    if (!Instance || col < 0 || col >= MAX) return;
    const int bit = 1 << col;
    Instance->SetMask(on ? Instance->_mask | bit : Instance->_mask & ~bit);
}

void UIDpsMeter::SetMask(int mask) {
    if ((mask & ALL_COLS) == _mask) return;
    _mask = mask & ALL_COLS;
    Store(PREF_COLS, _mask);
    Layout();
    ApplyVisible();
}

void UIDpsMeter::ResetMeasure() {
    DpsMeter::Reset();
    if (!Instance) return;
    Instance->ShowResetFlash(true);
    Instance->_flashUntil = Time::Unscaled() + FLASH_SEC;
    Instance->RefreshIfVisible();
}

void UIDpsMeter::SetRawMode(bool raw) {
    DpsMeter::ShowRaw = raw;
    Store(PREF_RAW, raw ? 1 : 0);
    if (!Instance) return;
    Instance->ApplyModeButton();
    Instance->RefreshIfVisible();
}

void UIDpsMeter::OnClickMode() {
    SetRawMode(!DpsMeter::ShowRaw);
    if (!UiManager::Instance) return;
    UiManager::Instance->SetNotice(
        DpsMeter::ShowRaw
            ? UiText::Get("UiMsg_DpsMeter_RawNote",
                          "딜 미터: 전체 피해 — 전투 화면 숫자 그대로(적 HP를 넘친 피해 포함)",
                          "DPS meter: All damage — as shown in battle (including overkill)")
            : UiText::Get("UiMsg_DpsMeter_EffNote", "딜 미터: 유효 피해 — 적의 남은 HP를 실제로 깎은 만큼만",
                          "DPS meter: Effective damage — only what actually reduced enemy HP"));
}

std::string UIDpsMeter::ModeTitle(bool raw) {
    if (raw) {
        return Colored(UiText::Get("UiMsg_DpsMeter_RawTitle", "(전체 데미지 측정중)", "(Measuring all damage)"),
                       "ffb060");
    }
    return Colored(UiText::Get("UiMsg_DpsMeter_EffTitle", "(유효 데미지 측정중)", "(Measuring effective damage)"),
                   "8fd0ff");
}

std::string UIDpsMeter::CellText(Col column, int row) {
    if (row != kTotalRow) {
        const char* color = ColorOf(column, row);
        return column == PCT ? Pct(DpsMeter::Share(row), color) : Val(FigureOf(column, row), color);
    }

    double total = 0;
    for (int source = 0; source < DpsMeter::MAX; ++source) total += FigureOf(column, source);
    return column == PCT && total > 0 ? Colored(Utility::PercentText("100"), kGold) : Val(total, kGold);
}

void UIDpsMeter::ApplyVisible() {
    _panelTf->SetActive(DpsMeter::Visible);
    if (!DpsMeter::Visible) return;
    ApplyPosition();
    Refresh();
}

void UIDpsMeter::RefreshIfVisible() {
    if (DpsMeter::Visible) Refresh();
}

void UIDpsMeter::Refresh() {
    _titleRight->SetText(Format("[c8c4bc]DPS[-] [00ff88]{0}[-]   [c8c4bc]DMG[-] [ffd700]{1}[-]   [c8c4bc]{2:0}s[-]",
                                N(DpsMeter::RecentDpsAll()), N(DpsMeter::TotalDamageAllD()), DpsMeter::Elapsed()));
    for (int row = 0; row < ROWS; ++row) {
        const std::vector<Ref<Label>>& cells = _cell.at(row);
        cells.front()->SetText(RowName(row));
        for (std::size_t i = 0; i < _shown.size(); ++i) cells.at(i + 1)->SetText(CellText(_shown[i], row));
    }
}

void UIDpsMeter::OnFrame() {
    if (!DpsMeter::Visible) return;

    const double now = Time::Unscaled();
    if (_flashUntil >= 0 && now >= _flashUntil) {
        _flashUntil = -1;
        ShowResetFlash(false);
    }
    // A boss's bars come and go with the boss, and the meter steps aside; so it does at once when the hero or a
    // companion comes under it. While the bars slide in or out, it waits for them to rest and steps aside once, to
    // where it would have gone at the frame when they stopped, rather than searching again at every frame of the slide.
    KeptClear(keptNow);
    bool placeNow = UiScreen::Size() != placedForScreen || (placedClearOfParty && CoversTheParty());
    if (keptNow == placedClearOf) {
        movingSince = -1;
        surveyedBefore = false;
    } else if (!placeNow) {
        if (movingSince < 0) movingSince = now;
        if (surveyedBefore && keptNow == keptBefore) {
            PlaceAmong(surveyBefore);
        } else if (now - movingSince >= LONGEST_WAIT_SEC) {
            placeNow = true;
        } else {
            Survey(surveyBefore);
            surveyedBefore = true;
        }
    }
    std::swap(keptBefore, keptNow);
    if (placeNow) ApplyPosition();
    if (now < _next) return;
    _next = now + REFRESH_SEC;
    // The HUD's pieces come and go: once a second it looks whether one has come under it, or, lying over some for want
    // of room, whether room has come. Lying over the fight, it looks as often whether the party has come further under
    // it, as it does when the camera, which follows the hero, lags behind, or a companion runs after a monster.
    if (HudHasMoved() || (!placedClearOfParty && PartyCameUnder())) ApplyPosition();
    Refresh();
}

}  // namespace vorlane
