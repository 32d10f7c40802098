/*
 * Builds the death panel's widgets once: a dimmed backdrop, a framed window, three advice cards, a
 * tip and the continue button. It stores the two labels that are filled anew at each opening and
 * ties the buttons to the panel's click handlers.
 */
#include "game/content/stages/UIDeathPanel.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr Pair2 kWindowSize{688, 560};

/// One way to grow stronger. Its texts have the keys "UI_DeathScene_<name>" and "UI_DeathScene_<name>_Desc".
Piece<Sprite> AddAdvice(Ref<Node> row, const std::string& name, std::string_view icon, Click onClick) {
    // The name serves as the card's node name and as the stem of both text keys, so renaming a
    // card also changes the texts it looks up.
    const std::string key = "UI_DeathScene_" + name;
    const auto card = Theme::Card(row, name, {0, 0, 200, 176});
    Theme::Icon(card, "Glow", "ui_glow", {0, 32}, 144).Tint(Theme::kGold.WithAlpha(0.3F));
    Theme::Icon(card, "Icon", icon, {0, 32}, 88);
    Theme::Heading(card, "Name", Wording::Key(key), {0, -32, 184, 32}).Font(24);
    Theme::Caption(card, "Hint", Wording::Key(key + "_Desc"), {0, -62, 184, 24}).Font(16);
    Theme::Clickable(card, std::move(onClick));
    return card;
}

}  // namespace

void UIDeathPanel::BuildLayout() {
    Theme::Dim(this);
    const auto window = Theme::Frame(this, "Window", {Vec2(0, -16), kWindowSize});

    Theme::Image(window, "Band", "ui_band", {0, 184, 680, 72}).Tint(Color::Hex(0x8a1420, 0.8F));
    // The glow and the emblem are centred at 272, close to the window's upper edge at 560 / 2 =
    // 280, so they stand out above the frame.
    Theme::Icon(window, "Glow", "ui_glow", {0, 272}, 224).Tint(Color::Hex(0xff3040, 0.45F));
    Theme::Icon(window, "Emblem", "death_emblem", {0, 272}, 104);
    Theme::Heading(window, "Title", "UI_DeathScene_Title"_key, {0, 184, 480, 64}).Font(48);
    StageTxt = Theme::Caption(window, "Stage", "", {0, 124, 624, 32}).Font(Theme::kBodyFont);

    // Cells are 216 wide and cards 200, which leaves 16 between neighbours; three cells take 648
    // of the window's 688.
    const auto advice = Theme::Cells(window, "Advice", {0, 4}, {216, 176});
    AddAdvice(advice, "Upgrade", "death_upgrade", CLICK(OnClickUpgrade));
    AddAdvice(advice, "Summon", "death_summon", CLICK(OnClickSummon));
    AddAdvice(advice, "Smithy", "death_smithy", CLICK(OnClickFactory));

    Theme::Inset(window, "TipBack", {0, -136, 632, 72});
    // This text stays until ShowTip finds a tip for the account's best stage.
    TipText = Theme::Body(window, "Tip", "UI_DeathScene_FirstTip"_key, {0, -136, 600, 64}).Font(Theme::kCaptionFont);
    Theme::MainButton(window, "Continue", "UI_DeathScene_Continue"_key, {0, -224, 264, 64}, CLICK(OnClickContinue));
}

}  // namespace vorlane
