/*
 * Keeps two countdown icons, one for the growth boost and one for the coin boost, in the row of
 * the timed offers, and opens a text tip when one is tapped. Each HUD's OnFrame runs Step once per
 * UPDATE_SEC; Step asks its boost for the remaining milliseconds, builds the icon when time is
 * first left, then shows, hides and relabels it. The icons are clones of an offer's icon, so
 * building can fail until such an icon exists, and a later Step tries again. Both taps lead to
 * GrowthBoostHud::ShowTip and its single tip node.
 */
#include "game/content/events/GrowthBoostHud.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <exception>

#include "base/Format.h"
#include "base/RunState.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/content/events/CoinBoost.h"
#include "game/content/events/GrowthBoost.h"
#include "game/content/shop/TimedOfferPopup.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/ui/popups/ToastPlace.h"
#include "game/ui/popups/UISystem.h"
#include "game/ui/sound/SoundManager.h"
#include "widgets/Atlas.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/UiElement.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

// Four wider than kLabelWidth, which leaves a gap between the time labels of neighbouring icons.
constexpr float kCellWidth = 80;
constexpr float kLabelWidth = 76;
constexpr float kTipFadeSec = 1;
constexpr Color kBadge{1, 0.878f, 0.4f, 1};

std::string T(std::string_view key, std::string_view korean, std::string_view english) {
    return UiText::Get(key, korean, english);
}

/// The first icon of the timed offers' row, copied under their grid as another entry of it, hidden.
Ref<Node> CloneOfferIcon(const std::string& name, Ref<Grid>& grid) {
    const auto huds = Scene::FindAll<TimedOfferHud>(Search::All);
    if (huds.empty() || !huds.front() || huds.front()->icons.empty() || !huds.front()->icons.front()) return nullptr;
    const Ref<TimedOfferHud> hud = huds.front();
    grid = hud->grid;
    const Ref<Node> first = hud->icons.front();
    // Under the grid's node, Reposition can lay the copy out with the offers; without a grid it
    // becomes a sibling of the original.
    const Ref<Node> icon = first->Clone(grid ? grid->node : first->Parent());
    icon->SetName(name);
    // Starting hidden matters to Show: its first call with true then sees a change, and lays out
    // the row.
    icon->SetActive(false);
    // Only ever widens, for the offers in this grid too: 70 becomes 80, while 100 stays 100.
    if (grid) grid->cellSize.x = std::max(grid->cellSize.x, kCellWidth);
    return icon;
}

Ref<Sprite> PictureOf(const Ref<Node>& icon) {
    if (const Ref<Sprite> picture = icon->Find<Sprite>("Picture")) return picture;
    return icon->GetInChildren<Sprite>(Search::All);
}

Ref<Label> TimeLabelOf(const Ref<Node>& icon) {
    const Ref<Label> label = icon->GetInChildren<Label>(Search::All);
    if (label) {
        label->SetMaxLines(0);
        UiElement::Of(label->node)->SetWidth(kLabelWidth);
    }
    return label;
}

// An icon without a Button gets no handler. The sound comes before the action, so it is heard even
// when the action finds no time left and opens nothing.
void OnTap(const Ref<Node>& icon, std::function<void()> tap) {
    const Ref<Button> button = icon->Get<Button>();
    if (!button) return;
    button->onClick.Set(Click([tap = std::move(tap)] {
        SoundManager::Instance()->PlayEffect(SOUND_EFFECT::NO_34);
        tap();
    }));
}

/// Shows or hides the icon; the row closes up around it.
void Show(const Ref<Node>& icon, const Ref<Grid>& grid, bool shown) {
    // Step calls this on each pass, so the row is laid out again only when the visibility really
    // changes.
    if (icon->ActiveSelf() == shown) return;
    icon->SetActive(shown);
    if (grid) grid->Reposition();
}

}  // namespace

// ---- The growth boost ----

void GrowthBoostHud::Boot() {
    static_cast<void>(kKept);
    if (_inst) return;
    _inst = Scene::AddPersistent<GrowthBoostHud>("GrowthBoostHud");
}

std::string GrowthBoostHud::MulText(double mul) {
    // One optional decimal: 2 gives "2" and 2.5 gives "2.5".
    return Format("{0:#,0.#}", mul);
}

std::string GrowthBoostHud::Info(std::int64_t ms) {
    const std::string mul = MulText(GrowthBoost::PersonalMul());
    std::string title;
    // Order decides the title: extension only, then return, and whatever is left gets the new
    // adventurer's title.
    if (GrowthBoost::PersonalIsExtOnly()) {
        title = Utility::FmtSafe(T("UiMsg_GB_TitleExt", "성장 팩 성장 {0}배", "Growth Pack growth x{0}"), mul);
    } else if (GrowthBoost::PersonalIsReturn()) {
        title = Utility::FmtSafe(T("UiMsg_GB_TitleReturn", "복귀 환영 성장 {0}배", "Welcome-back growth x{0}"), mul);
    } else {
        title = Utility::FmtSafe(T("UiMsg_GB_TitleNew", "신규 모험가 성장 {0}배", "New adventurer growth x{0}"), mul);
    }
    return title + "\n" +
           T("UiMsg_GB_Desc", "사냥 경험치·골드·정화석, 휴식 보상, 던전·보스 보상 등이 늘어납니다.",
             "More hunting EXP, Gold and Purified Stones, rest rewards, dungeon and boss rewards.") +
           "\n" + Utility::FmtSafe(T("UiMsg_GB_Remain", "남은 시간 {0}", "Time left {0}"), RemainText(ms));
}

// Builds the tip on first use and reuses it afterwards. With no label in the copy, or on an
// exception, the text goes out through SetMsg instead.
void GrowthBoostHud::ShowTip(const std::string& text) {
    const Ref<UISystem> system = UISystem::Instance;
    if (!system || !system->SysmsgBGObj) return;
    try {
        if (!_tip) {
            _tip = system->SysmsgBGObj->Clone(system->SysmsgBGObj->Parent());
            _tip->SetName("GrowthBoostTip");
            _tipBg = _tip->Get<Widget>();
            _tipLabel = _tip->GetInChildren<Label>(Search::All);
            if (!_tipLabel) {
                _tip->Destroy();
                // Cleared so that the next call clones afresh instead of using a destroyed node.
                _tip = nullptr;
                return system->SetMsg(text);
            }
            _tipLabel->SetMaxLines(0);
            UiElement::Of(_tipLabel->node)->SetWidth(TIP_W);
        }
        _tip->SetActive(true);
        _tipLabel->SetText(text);
        const float textHeight = std::max(_tipLabel->PrintedSize().y, UiElement::Of(_tipLabel->node)->Size().y);
        UiElement::Of(_tipLabel->node)->SetHeight(std::ceil(textHeight));
        // When the widget sits on the label's own node, this resize would undo the width and
        // height just given to the text.
        if (_tipBg && _tipBg->node != _tipLabel->node) {
            UiElement::Of(_tipBg->node)->SetSize({TIP_W + TIP_PAD_X, std::ceil(textHeight) + TIP_PAD_Y});
        }
        _tipLabel->node->SetLocalPosition(Vec3{0, 0, 0});
        // The tip is a copy of the toast's strip, which keeps its place over what is open while it shows.
        if (const Ref<ToastPlace> place = _tip->Get<ToastPlace>()) place->Wake();
        // The zero-length tween restores full opacity, which an earlier fade may have taken away;
        // the second one waits TIP_HOLD and then fades out.
        TweenAlpha::Begin(_tip, 0, 1);
        TweenAlpha::Begin(_tip, kTipFadeSec, 0, TIP_HOLD);
    } catch (const std::exception&) {
        system->SetMsg(text);
    }
}

void GrowthBoostHud::OnFrame() {
    if (Time::Unscaled() < _next) return RestFramesUntil(_next);
    // Set before Step runs, so the next pass is already scheduled if Step throws.
    _next = Time::Unscaled() + UPDATE_SEC;
    RestFramesUntil(_next);
    Step();
}

void GrowthBoostHud::Step() {
    std::int64_t ms = 0;
    try {
        GrowthBoost::Tick();
        ms = GrowthBoost::PersonalRemainMs();
    } catch (const std::exception&) {
        // A failed query counts as no time left: the icon hides until a later pass succeeds.
        ms = 0;
    }
    const bool shown = ms > 0;
    // The result is not needed, because _icon stays null on failure and the next pass tries again.
    if (shown && !_icon) MakeIcon();
    if (!_icon) return;
    Show(_icon, _grid, shown);
    if (!shown) return;
    if (_x2) {
        const double mul = GrowthBoost::PersonalMul();
        const auto bits = std::bit_cast<std::uint64_t>(mul);
        // Comparing the bits finds an exact change of the multiplier, so its text is formatted
        // only then and not on each pass.
        if (_x2MulBits != bits) {
            _x2Text = "x" + MulText(mul);
            _x2MulBits = bits;
        }
        _x2->SetText(_x2Text);
    }
    if (_label) TimedOfferHud::ShowRemain(_label, static_cast<double>(ms) / 1000);
}

bool GrowthBoostHud::MakeIcon() {
    try {
        const Ref<Node> icon = CloneOfferIcon("Offer_growthboost", _grid);
        if (!icon) return false;
        const Ref<Sprite> picture = PictureOf(icon);
        if (picture) {
            // A sprite is set only if the atlas has it; with neither name present the icon keeps
            // the offer's picture it was cloned with.
            if (Atlas::FindSprite("offer_growthboost")) {
                picture->SetSprite("offer_growthboost");
            } else if (Atlas::FindSprite("offer_firstdays")) {
                picture->SetSprite("offer_firstdays");
            }
        }
        _label = TimeLabelOf(icon);
        // Must come before MakeX2Badge, which gives up unless both _label and _icon are set.
        _icon = icon;
        MakeX2Badge(picture);
        OnTap(icon, [] {
            // Asked again at the tap, because the icon may stay visible for up to UPDATE_SEC after
            // the boost has ended.
            const std::int64_t ms = GrowthBoost::PersonalRemainMs();
            if (ms > 0) ShowTip(Info(ms));
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void GrowthBoostHud::MakeX2Badge(Ref<Sprite> picture) {
    if (!_label || !_icon) return;
    try {
        const Ref<Node> holder = picture ? picture->node : _icon;
        const Vec2 size = picture ? UiElement::Of(picture->node)->Size() : Vec2{56, 56};
        constexpr Vec2 kBadgeBox{44, 22};
        // For the 56 by 56 fallback the corner is (25, 26), and taking off half the badge box
        // gives the position (3, 15).
        const Vec2 corner{size.x / 2 - 3, size.y / 2 - 2};
        _x2 = Theme::Caption(holder, "X2Badge", "", {corner - kBadgeBox / 2, kBadgeBox})
                  .Right()
                  .Font(X2_FONT)
                  .Tint(kBadge);
        _x2->SetText("x" + MulText(GrowthBoost::PersonalMul()));
    } catch (const std::exception&) {
        // The badge is optional: Step skips a null _x2, and the icon works without it.
        _x2 = nullptr;
    }
}

// ---- The coin boost ----

void CoinBoostHud::Boot() {
    if (_inst) return;
    _inst = Scene::AddPersistent<CoinBoostHud>("CoinBoostHud");
}

void CoinBoostHud::OnFrame() {
    if (Time::Unscaled() < _next) return RestFramesUntil(_next);
    _next = Time::Unscaled() + GrowthBoostHud::UPDATE_SEC;
    RestFramesUntil(_next);
    Step();
}

void CoinBoostHud::Step() {
    std::int64_t ms = 0;
    try {
        ms = CoinBoost::HudRemainMs();
    } catch (const std::exception&) {
        ms = 0;
    }
    const bool shown = ms > 0;
    if (shown && !_icon && Time::Unscaled() >= _retryAt) {
        // Moved on before the attempt, so a failed build also waits RETRY_SEC instead of repeating
        // on the next pass.
        _retryAt = Time::Unscaled() + RETRY_SEC;
        MakeIcon();
    }
    if (!_icon) return;
    Show(_icon, _grid, shown);
    if (shown && _label)
        _label->SetText("x" + GrowthBoostHud::MulText(CoinBoost::CurMul()) + "\n" + GrowthBoostHud::RemainText(ms));
}

bool CoinBoostHud::MakeIcon() {
    try {
        const Ref<Node> icon = CloneOfferIcon("Offer_coinboost", _grid);
        if (!icon) return false;
        SetPicture(PictureOf(icon));
        _label = TimeLabelOf(icon);
        if (_label) {
            // Two lines, the multiplier over the time, at the size of one: the box grows downwards.
            const Ref<UiElement> box = UiElement::Of(_label->node);
            // Measured before SetHeight changes the size. A height of 20 gives a box of 40 moved
            // down by 10, which keeps the top edge in place for a box positioned by its centre.
            const float grown = 2 * box->Size().y - box->Size().y;
            box->SetHeight(2 * box->Size().y);
            const Vec3 at = _label->node->LocalPosition();
            _label->node->SetLocalPosition(Vec3{at.x, at.y - grown / 2, at.z});
        }
        // Assigned once picture and label are ready; an exception before this leaves _icon null,
        // and Step retries.
        _icon = icon;
        OnTap(icon, [] {
            const std::int64_t ms = CoinBoost::HudRemainMs();
            if (ms > 0) GrowthBoostHud::ShowTip(CoinBoost::Info(ms));
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void CoinBoostHud::SetPicture(Ref<Sprite> picture) {
    if (!picture) return;
    if (Atlas::FindSprite("offer_coinboost")) return picture->SetSprite("offer_coinboost");
    // Else the dark coin's own icon, as the goods table names it.
    const auto* goods = Tables::Goods::Get(4);
    // A missing goods row and an empty icon name both lead to the fixed name, which still has to
    // be in the atlas to be used.
    const std::string icon = goods && !goods->GoodsIcon.empty() ? goods->GoodsIcon : "com_item_a006";
    if (Atlas::FindSprite(icon)) return picture->SetSprite(icon);
    if (Atlas::FindSprite("offer_firstdays")) picture->SetSprite("offer_firstdays");
}

}  // namespace vorlane
