#include "game/content/shop/MonthlyBlessHud.h"

#include <exception>

#include "base/Format.h"
#include "engine/Time.h"
#include "game/content/shop/MonthlyPassManager.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kGoblinPass = 800203;
constexpr Color kTag{1, 0.9f, 0.3f, 1};

}  // namespace

void MonthlyBlessHud::Ensure() {
    const Ref<UiManager> ui = UiManager::Instance;
    if (!ui || !ui->AdBuff3Effect || ui->node->Get<MonthlyBlessHud>()) return;
    ui->node->Add<MonthlyBlessHud>();
}

void MonthlyBlessHud::OnStart() {
    try {
        const Ref<UiManager> ui = UiManager::Instance;
        const Ref<Node> source = ui && ui->AdBuff3Effect ? ui->AdBuff3Effect->Parent() : nullptr;
        const Ref<Node> row = source ? source->Parent() : nullptr;
        if (!row) return SetEnabled(false);
        // The ad buffs' row has no room under it on this HUD, so the blessings follow it on its right.
        float right = source->LocalPosition().x;
        for (const Ref<Node>& effect : {ui->AdBuff1Effect, ui->AdBuff2Effect, ui->AdBuff4Effect}) {
            if (effect && effect->Parent()) right = std::max(right, effect->Parent()->LocalPosition().x);
        }
        const Vec3 at = source->LocalPosition();
        for (int i = 0; i < COUNT; ++i) {
            const Ref<Node> icon = source->Clone(row);
            icon->SetName(Format("MonthlyBless_{0}", i));
            icon->SetLocalPosition({right + SPACING * static_cast<float>(i + 1), at.y, at.z});
            if (const Ref<Sprite> sprite = icon->Get<Sprite>()) {
                sprite->SetSprite(ICONS[i]);
                sprite->SetColor(Color::White);
            }
            if (const Ref<Node> mark = icon->Find("AdMark")) mark->Destroy();
            if (const Ref<Button> button = icon->Get<Button>()) button->onClick.Clear();
            _fx[i] = icon->Find("Effect");
            if (_fx[i]) {
                if (const Ref<Sprite> fx = _fx[i]->Get<Sprite>()) fx->SetSprite(ICONS[i]);
            }
            _days[i] = icon->Find<Label>("Time");
            if (_days[i]) {
                _days[i]->node->SetActive(true);
                _days[i]->SetText("");
            }
            Theme::Caption(icon, "Plus", i == GOBLIN_INDEX ? "-50%" : "+", {15, 14, 24, 20}).Font(16).Tint(kTag);
            icon->SetActive(false);
            _icons[i] = icon;
        }
        _built = true;
    } catch (const std::exception&) {
        SetEnabled(false);
    }
}

void MonthlyBlessHud::OnFrame() {
    if (Time::Unscaled() < _next) return;
    _next = Time::Unscaled() + UPDATE_SEC;
    Step();
}

void MonthlyBlessHud::Step() {
    if (!_built) return;
    try {
        const int days = MonthlyPassManager::RemainingDays(MonthlyPassManager::BUFF_BM);
        const int goblinDays = MonthlyPassManager::RemainingDays(kGoblinPass);
        if (days == _lastDays && goblinDays == _lastGoblinDays) return;
        _lastDays = days;
        _lastGoblinDays = goblinDays;
        for (int i = 0; i < COUNT; ++i) {
            const int count = i == GOBLIN_INDEX ? goblinDays : days;
            SetShown(_icons[i], count > 0);
            SetShown(_fx[i], count > 0);
            if (!_days[i]) continue;
            const std::string text = UiText::Get("UI_Bless_MPass_Days", "{0}일", "{0}d");
            _days[i]->SetText(count < 1 ? "" : Format(text, count));
        }
    } catch (const std::exception&) {
        SetEnabled(false);
    }
}

}  // namespace vorlane
