/*
 * Builds the market's widgets in code and reshapes them for upright screens. BuildLayout makes two
 * frames, "Back" with the tabs and game boards and "Info" with the matching text panes, and hands
 * the widgets to the game components. FitPanesToShape sets the frames' heights for the screen's
 * orientation, and ArrangeRoulette switches the roulette between its design and a closed-up form.
 * The later steps find their parts by node name, so a renamed node silently drops out of them.
 * Positions are relative to the parent's middle, with y growing upward.
 */
#include <cmath>
#include <numbers>
#include <string_view>

#include "base/Format.h"
#include "game/modes/market/UIBingoGame.h"
#include "game/modes/market/UIDiceGame.h"
#include "game/modes/market/UIRoultteGame.h"
#include "game/modes/market/UIShop.h"
#include "game/ui/UiParts.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/layout/PortraitStackLayout.h"
#include "game/ui/layout/UIOrientationAdapter.h"
#include "widgets/Button.h"
#include "widgets/Grid.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Sprite.h"
#include "widgets/UiElement.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

/// The board, under the tabs, and the texts and buttons beside it: two panes that stack on an upright screen.
constexpr float kBoardWidth = 684;
constexpr float kInfoWidth = 548;
constexpr float kGap = 16;
// The panes share a span from -624 to 624: the board takes -624 to 60, the info pane 76 to 624,
// and kGap lies between them. 684 + 16 + 548 = 1248, so widening one pane means narrowing another
// part.
constexpr float kBoardX = -624 + kBoardWidth / 2;
constexpr float kInfoX = 624 - kInfoWidth / 2;
// Gives -36: panes 616 high then reach from -344 up to 272.
constexpr float kPaneY = -344 + 616.0f / 2;
constexpr float kHalfHeight = 616.0f / 2;
constexpr float kTabY = kHalfHeight - 42;
constexpr float kBoardY = -30;
constexpr float kInfoRow = 500;
constexpr Vec2 kPlayButton{236, 76};
/// Upright, the two panes take the screen down to a margin at its foot, each as tall as what it shows: the board
/// from the tabs' top to the roulette's lights, the game's pane from its title to the play buttons.
constexpr float kUprightHeightShare = 0.985f;
constexpr float kUprightBoardHeight = 592;
constexpr float kUprightInfoHeight = 584;
/// The tabs' captions, the board's least text that reads at 16 units, set how far an upright stack may shrink.
constexpr float kLeastFit = PortraitStackLayout::SMALLEST_TEXT / 18;

/// The roulette closed up, on an upright screen too squat for its design: the wheel drawn in, its cells at their size,
/// the board only as tall as the tabs over it, and the pane under it two columns across the board's width.
constexpr float kWheel = 470;
// Radius of the circle on which the twelve reward cells sit; kLights is the radius for the lights,
// just outside the rim's 235.
constexpr float kRing = 186;
constexpr float kLights = 246;
// The scale that brings the cells' ring from 186 to 168, about 0.903. The same factor takes the
// rim from 470 to about 425 across and the lights' circle from 246 to about 222.
constexpr float kClosedUpWheel = 168.0f / kRing;
constexpr float kClosedUpBoardHeight = 530;
// Keeps the tabs' middle 30 units under the board's top, as in the upright design: 592 / 2 - 266 =
// 30 there, and 530 / 2 - 30 = 235 here.
constexpr float kClosedUpTabY = kClosedUpBoardHeight / 2 - 30;
// Centres the smaller wheel between tabs and foot. The lights, 7 in radius, reach up to about 203,
// under the tabs' lower edge at 209, and down to about -255, above the board's foot at -265.
constexpr float kClosedUpWheelY = -26;
constexpr Vec2 kClosedUpInfo{kBoardWidth - kGap / 2, 320};
// One row of the closed-up arrangement: a path looked up from the info pane, the new position, and
// the new size. A zero size keeps the size that the part was designed with.
struct InfoPart {
    std::string_view path;
    Vec2 at, size;
};
// The two columns fit a pane that reaches 338 to either side: the box card spans -322 to -106 and
// the right column -96 to 324.
constexpr float kBoxX = -214;
constexpr float kRightX = 114;
constexpr float kRightWidth = 420;
// Two buttons of this width fill the right column, from -94 to 110 and from 118 to 322.
// ArrangeRoulette also recognises the play buttons by this exact size, so another part must not be
// given it by accident.
constexpr Vec2 kClosedUpPlay{204, kPlayButton.y};
constexpr InfoPart kClosedUpParts[] = {
    {"TitleText", {0, 134}, {640, 40}},
    {"Description", {0, 86}, {640, 56}},
    {"ResetTimeInfo", {kRightX, 22}, {kRightWidth, 24}},
    {"BoxCard", {kBoxX, -54}, {216, 188}},
    {"BingoRewardSlot", {kBoxX, 24}, {}},
    {"BingoRewardSlot/Label", {0, 0}, {200, 26}},
    {"BoxProgress", {kRightX, -4}, {kRightWidth, 30}},
    {"OpenCostumeButton", {kRightX, -50}, {}},
    {"OneOpenBtn", {8, -112}, kClosedUpPlay},
    {"FiveOpenBtn", {220, -112}, kClosedUpPlay},
};
/// The box's cell and what lies on it come up nearer the caption over it.
constexpr float kBoxRise = 14;

// In the order of the tab indexes that TAB_TEXT_KEYS uses, since BuildLayout reads both arrays
// with one counter.
const char* const kTabNames[] = {"RouletteTab", "DiceTab", "PuzzleTab", "BingoTab", "ExchangeTab"};
// Also the roulette's place in gamePanels and gameInfos, which therefore have to keep it first.
constexpr int kRouletteTab = 0;

/// A play button: its caption over the price, a coin beside the price.
Ref<Button> PlayButton(Ref<Node> parent, std::string name, const Wording& caption, float x, float y, Click onClick) {
    const auto button =
        Theme::MainButton(parent, std::move(name), caption, {x, y, kPlayButton.x, kPlayButton.y}, std::move(onClick));
    // Lifts the caption by 14 to leave room for the price row at -18.
    if (const Ref<Node> label = button->node->Find("Label")) label->SetLocalPosition({0, 14, 0});
    // The names CoinIcon and Label are what UIShop::ApplyCoinCostLabels searches for; the price
    // stays blank until it fills it in.
    const auto coin = Theme::Group(button, "CoinIcon", {0, -18});
    Theme::Icon(coin, "Icon", "goods_dark_coin", {-64, 0}, 26);
    Theme::Caption(coin, "Label", "", {10, 0, 136, 26}).Font(20).Tint(Theme::kOnGold);
    return button;
}

/// The texts at the top of a game's info pane.
void InfoHead(Ref<Node> info, const Wording& title, const Wording& description) {
    Theme::Heading(info, "TitleText", title, {0, kHalfHeight - 44, kInfoRow, 40}).Tint(Theme::kTitle);
    Theme::Body(info, "Description", description, {0, kHalfHeight - 104, kInfoRow, 72}).Font(19).Tint(Theme::kMuted);
    // Starts blank: StartHellEventCountdown finds the label by this name and writes the remaining
    // time into it.
    Theme::Caption(info, "ResetTimeInfo", "", {0, kHalfHeight - 152, kInfoRow, 26}).Tint(Theme::kGood);
}

/// A numbered reward slot with its item cell, caption, claim marker and check mark.
template <class Slot>
Ref<Slot> RewardSlot(Ref<Node> parent, std::string name, float size, float captionHeight = 28) {
    // The card is taller than wide by the caption, and the item moves up to make room. A size of
    // 116 with the default 28 gives a card of 116 by 144 with a cell of 100 centred at 10; a
    // caption height of 0 gives a square card.
    const auto card = Theme::Card(parent, std::move(name), {0, 0, size, size + captionHeight});
    const Ref<Slot> slot = card->node->template Add<Slot>();
    slot->itemSlot = ItemSlot::Create(card, "Item", {0, captionHeight / 2 - 4}, size - 16);
    // The cell gives up its own touch, so a tap on it belongs to the card, which is made clickable
    // below.
    slot->itemSlot->SetTouchable(false);
    slot->dayTxt = Theme::Caption(card, "Label", "", {0, -size / 2 + 2, size + 8, 22}).Font(16);
    slot->checkMark = Theme::Icon(card, "CheckMark", "ui_check", {0, captionHeight / 2 - 4}, size * 0.6f).Hidden();
    slot->notiImage = Theme::RedDot(card, "Noti");
    Theme::Clickable(card);
    return slot;
}

}  // namespace

// Meant to run once per popup, because the lists of tabs, lights and slots are appended to and a
// second run would double them. The two frames come first, as FitPanesToShape looks them up by
// name, and each game component is added before the handlers that are bound to it.
void UIShop::BuildLayout() {
    // Upright, the board and the game's pane stack to the screen's foot, so that both read at full size.
    node->GetOrAdd<PortraitStackLayout>()->heightShare = kUprightHeightShare;
    UiParts::FullScreenBackdrop(this);
    const auto back = Theme::Frame(this, "Back", {kBoardX, kPaneY, kBoardWidth - kGap / 2, 616});
    const auto info = Theme::Frame(this, "Info", {kInfoX, kPaneY, kInfoWidth - kGap / 2, 616});
    // Sets the heights for the present orientation; the listener below covers later turns of the
    // screen.
    FitPanesToShape();
    UIOrientationAdapter::OnOrientationChanged().Add(Ref(this), [this] {
        FitPanesToShape();
        // While the popup is closed a turn changes the panes' heights alone; the stack is
        // refreshed here if the popup is open.
        if (IsOpen()) node->GetOrAdd<PortraitStackLayout>()->Refresh();
    });

    const auto tabs = Theme::Cells(back, "Tabs", {0, kTabY}, {130, 60});
    tabRow = tabs;
    for (int i = 0; i < TAB_COUNT; ++i) {
        const auto tab = Theme::PlainButton(tabs, kTabNames[i], "", {0, 0, 124, 52});
        const auto on = Theme::Image(tab, "On", "ui_round_edge", {0, 0, 124, 52}).Tint(Theme::kGold).Hidden();
        const auto caption = Theme::Caption(tab, "TabTxt", Wording::Key(TAB_TEXT_KEYS[i]), {0, 0, 112, 40}).Font(18);
        Theme::CornerPadlock(tab->node, Theme::Icon(tab, "Lock", "ui_lock", {}, 24).Hidden(), caption);
        // The handler receives the highlight, not the button, and the same node goes into
        // SideTabList, so the highlight's place in that list gives the tab's index.
        tab->onClick.Set(CLICK(OnclickSideTab, Ref<Node>(on)));
        SideTabList.push_back(on);
    }

    // Boards go under the left frame and panes under the right one, and both start hidden, so
    // nothing shows until a tab is chosen.
    const auto board = [&](const char* name) { return Theme::Group(back, name, {0, kBoardY}).Hidden(); };
    const auto pane = [&](const char* name) { return Theme::Group(info, name, {}).Hidden(); };

    const auto roulette = board("RouletteGamePanel");
    const auto rouletteInfo = pane("RouletteGameInfo");
    const auto dice = board("DiceGamPanel");
    const auto diceInfo = pane("DiceGameInfo");
    const auto puzzle = board("PuzzleGamePanel");
    const auto puzzleInfo = pane("PuzzleGameInfo");
    const auto bingo = board("BingoGamePanel");
    const auto bingoInfo = pane("BingoGameInfo");
    const auto exchange = board("ExchangePanel");
    const auto exchangeInfo = pane("ExchangeInfo");
    // Both lists follow the tab indexes. FirstOpenTab and ArrangeRoulette rely on that order, so a
    // new game has to be inserted at the same place in each.
    gamePanels = {roulette, dice, puzzle, bingo, exchange};
    gameInfos = {rouletteInfo, diceInfo, puzzleInfo, bingoInfo, exchangeInfo};

    // ---- Roulette ----
    rouletteGame = roulette->node->Add<UIRoultteGame>();
    // The component sits on the board, while its texts and buttons are under the other frame, so
    // it needs this reference to reach them.
    rouletteGame->info = rouletteInfo;
    {
        constexpr int kCells = 12;
        // Twenty-four lights stand 15 degrees apart, in two alternating tints. They belong to the
        // panel and not to the wheel, so turning the wheel leaves them in place.
        for (int i = 0; i < 24; ++i) {
            const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 12;
            const auto light = Theme::Image(roulette, Format("Light{0}", i), "ui_circle",
                                            {kLights * std::cos(a), kLights * std::sin(a), 14, 14})
                                   .Tint(i % 2 ? Theme::kGold : Theme::kTitle);
            rouletteGame->LightObjList.push_back(light);
        }
        const auto wheel = Theme::Group(roulette, "Wheel", {});
        rouletteGame->spinningRoulette = wheel;
        Theme::Image(wheel, "Rim", "ui_circle", {0, 0, kWheel, kWheel}).Tint(Theme::kGold);
        Theme::Image(wheel, "Face", "ui_circle", {0, 0, kWheel - 14, kWheel - 14}).Tint(Theme::kSlate);
        for (int i = 0; i < kCells; ++i) {
            // Cell 0 sits at 90 degrees, the top, under the pointer, and the angle falls by 30 per
            // cell, so the numbering runs clockwise: cell 3 is at 0 degrees, the right.
            const float a = (90.0f - 30.0f * static_cast<float>(i)) * std::numbers::pi_v<float> / 180;
            // Half a cell further round, which puts the spoke on the border between two cells: 105
            // degrees for cell 0, between it and cell 11.
            const float half = (90.0f - 30.0f * static_cast<float>(i) + 15) * std::numbers::pi_v<float> / 180;
            // A spoke is 211 long with its middle 125.5 from the centre, so it runs from 20 to 231
            // and ends just inside the rim's 235.
            Theme::Image(wheel, Format("Spoke{0}", i), "ui_white",
                         {(kWheel / 4 + 8) * std::cos(half), (kWheel / 4 + 8) * std::sin(half), kWheel / 2 - 24, 2})
                .Tint(Theme::kGold.WithAlpha(0.5f))
                ->node->SetLocalEulerAngles({0, 0, 90.0f - 30.0f * static_cast<float>(i) + 15});
            // ArrangeRoulette tells cells from the other wheel parts by the prefix RouletteItem,
            // as it does lights and spokes by theirs.
            const auto cell =
                Theme::Group(wheel, Format("RouletteItem{0}", i + 1), {kRing * std::cos(a), kRing * std::sin(a)});
            const Ref<RouletteItem> item = cell->node->Add<RouletteItem>();
            item->getEffect = Theme::Image(cell, "GetEffect", "ui_glow", {0, 0, 128, 128}).Tint(Theme::kTitle).Hidden();
            item->itemSlot = ItemSlot::Create(cell, "ItemSlot", {}, 76);
            rouletteGame->roulettePieceObjList.push_back(item);
        }
        // With a radius of 75 the hub lies over the spokes' inner ends, which begin 20 from the
        // centre.
        Theme::Image(wheel, "Hub", "ui_circle", {0, 0, 150, 150}).Tint(Theme::kNavy);
        Theme::Icon(wheel, "HubIcon", "hud_market", {}, 104);
        Theme::Icon(roulette, "Pointer", "market_pointer", {0, kWheel / 2 - 8}, 48);
    }
    {
        InfoHead(rouletteInfo, "UI_HellMarket_Roulette_EventTitle"_key, "UI_HellMarket_Roulette_Desc"_key);
        Theme::Card(rouletteInfo, "BoxCard", {0, 22, kInfoRow, 232});
        // The box, its texts and its marker hang from this group, so the closed-up form can move
        // them together by moving the group.
        const auto slot = Theme::Group(rouletteInfo, "BingoRewardSlot", {0, 124});
        Theme::Caption(slot, "Label", "UI_HellMarket_Roulette_Box"_key, {0, 0, 300, 26}).Tint(Theme::kTitle);
        const auto owned = ItemSlot::Create(slot, "BoxItem", {0, -114}, 128);
        owned->SetTouchable(false);
        const auto target = ItemSlot::Create(slot, "TargetItemIcon", {}, 64);
        target->SetTouchable(false);
        Theme::RedDot(Theme::Area(slot, "NotiSpot", {0, -114, 128, 128}), "Noti");
        // The dot is made on an area as large as the box, then becomes a direct child of the slot,
        // where ArrangeRoulette's walk over the slot's children meets it beside the box's other
        // parts.
        if (const Ref<Node> noti = slot->node->FindDeep("Noti")) noti->SetParent(slot->node);
        // The item cells under this area have their touch turned off, so one slightly larger area
        // takes the taps for the whole box.
        Theme::Clickable(Theme::Area(slot, "BoxTouch", {0, -114, 136, 136}),
                         CLICK_ON(rouletteGame, OnClickOpenCostumeBox));
        rouletteGame->NeedGetCoustumeBoxCountTxt =
            Theme::Body(rouletteInfo, "BoxProgress", "", {0, -118, kInfoRow, 30}).Font(20);
        Theme::SecondButton(rouletteInfo, "OpenCostumeButton", "", {0, -164, 240, 52});
        PlayButton(rouletteInfo, "OneOpenBtn", "UI_HellMarket_Roulette_Spin1"_key, -124, -246,
                   CLICK_ON(rouletteGame, OnClickOne));
        PlayButton(rouletteInfo, "FiveOpenBtn", "UI_HellMarket_Roulette_Spin5"_key, 124, -246,
                   CLICK_ON(rouletteGame, OnClickFive));
    }

    // ---- Dice ----
    diceGame = dice->node->Add<UIDiceGame>();
    diceGame->info = diceInfo;
    {
        // A loop of twenty cells round a board of seven by five, from the top left clockwise.
        constexpr float kStep = 92;
        constexpr int kColumns = 7;
        constexpr int kRows = 5;
        std::vector<std::pair<int, int>> loop;
        // The four runs give 7 + 4 + 6 + 3 = 20 cells. Each run starts after the corner that the
        // previous one placed, and the last stops at row 1, so no corner appears twice.
        for (int c = 0; c < kColumns; ++c) loop.emplace_back(c, 0);
        for (int r = 1; r < kRows; ++r) loop.emplace_back(kColumns - 1, r);
        for (int c = kColumns - 2; c >= 0; --c) loop.emplace_back(c, kRows - 1);
        for (int r = kRows - 2; r >= 1; --r) loop.emplace_back(0, r);
        for (std::size_t i = 0; i < loop.size(); ++i) {
            // Centres the loop on the board: cell 0 lands at (-276, 184), the top left, and index
            // 10, column 6 and row 4, at (276, -184). Rows count downward while y grows upward,
            // hence the reversed subtraction.
            const float x = (static_cast<float>(loop[i].first) - (kColumns - 1) / 2.0f) * kStep;
            const float y = ((kRows - 1) / 2.0f - static_cast<float>(loop[i].second)) * kStep;
            const auto cell = Theme::Card(dice, Format("DiceSlot{0}", i + 1), {x, y, kStep - 6, kStep - 6});
            const Ref<DiceGameSlot> slot = cell->node->Add<DiceGameSlot>();
            // At 94 across, the marker is larger than the 86 of the card, so its edge frames the
            // cell.
            slot->positionEffect =
                Theme::Image(cell, "Marker", "ui_round_edge", {0, 0, kStep + 2, kStep + 2}).Tint(Theme::kGood).Hidden();
            slot->itemSlot = ItemSlot::Create(cell, "ItemSlot", {}, 72);
            if (i == 0) Theme::Caption(cell, "Start", "UI_HellMarket_Dice_Start"_key, {0, 50, 96, 22}).Font(16);
            diceGame->slotObjList.push_back(cell);
        }
        // The tray lies inside the loop. Its width of 500 holds five card cells of 96, 480 in all.
        const auto tray = Theme::Inset(dice, "OpenCardBg", {0, 0, 5 * kStep + 40, 2 * kStep + 10});
        diceGame->openCardBg = tray;
        const auto cards = Theme::Cells(tray, "Cards", {0, 0}, {96, 150});
        diceGame->cardListGrid = cards;
        for (int i = 0; i < 5; ++i) {
            const auto face = Theme::Image(cards, Format("Card{0}", i + 1), "dice_img_004", {0, 0, 86, 130});
            const Ref<DiceGameCard> card = face->node->Add<DiceGameCard>();
            card->cardImage = face;
            card->diceImage = Theme::Image(face, "Dice", "dice_img_006", {0, 12, 64, 64}).Hidden();
            card->numberImage = Theme::Image(face, "Number", "dice_img_012", {0, -42, 36, 36}).Hidden();
            diceGame->cardList.push_back(card);
        }
        Theme::Clickable(tray, CLICK_ON(diceGame, OnClickCloseCard));
    }
    {
        InfoHead(diceInfo, "UI_HellMarket_Dice_EventTitle"_key, "UI_HellMarket_Dice_Desc"_key);
        Theme::Card(diceInfo, "LapCard", {0, 18, kInfoRow, 236});
        const auto slot = Theme::Group(diceInfo, "DiceRewardSlot", {0, 104});
        ItemSlot::Create(slot, "LapItem", {0, -92}, 104)->SetTouchable(false);
        Theme::Body(slot, "Label (1)", "", {0, 0, 420, 30}).Font(20);
        Theme::Caption(slot, "Label", "", {0, 0, 420, 28}).Tint(Theme::kTitle);
        Theme::Body(slot, "ClaimLabel", "UI_HellMarket_Dice_LapClaim"_key, {0, 0, 160, 32}).Font(22).Hidden();
        Theme::RedDot(Theme::Area(slot, "NotiSpot", {0, -92, 104, 104}), "Noti");
        if (const Ref<Node> noti = slot->node->FindDeep("Noti")) noti->SetParent(slot->node);
        Theme::Clickable(Theme::Area(slot, "Touch", {0, -90, 440, 230}), CLICK_ON(diceGame, OnClickLapReward));
        PlayButton(diceInfo, "OneOpenBtn", "UI_HellMarket_Dice_Roll1"_key, -124, -246,
                   CLICK_ON(diceGame, OnClickOneDice));
        PlayButton(diceInfo, "FiveOpenBtn", "UI_HellMarket_Dice_Roll5"_key, 124, -246,
                   CLICK_ON(diceGame, OnColickFiveDice));
    }

    // ---- Puzzle: a tab that the events document may open, with no game of its own to show ----
    Theme::Heading(puzzleInfo, "TitleText", "UI_HellMarket_Tab_Puzzle"_key, {0, kHalfHeight - 44, kInfoRow, 40})
        .Tint(Theme::kTitle);
    // The puzzle has no component, but its panel still fills the third place in gamePanels;
    // without it FirstOpenTab would pass the tab over even when it is open.
    Theme::Icon(puzzle, "Icon", "market_puzzle", {0, 60}, 160);
    UiParts::EmptyNote(puzzle, "Preparing", "UI_Service_Preparing"_key, {0, -64, kBoardWidth - 96, 64});

    // ---- Exchange: a panel that the exchange shop fills ----
    Theme::Caption(exchangeInfo, "TitleText", "UiMsg_Exchange_086"_key, {0, kHalfHeight - 44, kInfoRow, 40});

    // ---- Bingo ----
    bingoGame = bingo->node->Add<UIBingoGame>();
    bingoGame->info = bingoInfo;
    {
        constexpr float kCell = 66;
        constexpr float kSide = 6 * kCell;
        // Shifted left and up from the middle to leave room for the rewards. The grid, 396 across,
        // spans -244 to 152 and -168 to 228, with the row rewards to its right at 196 and the
        // column rewards under it at -212.
        constexpr Vec2 kGrid{-46, 30};
        const auto grid = Theme::Cells(bingo, "Grid", kGrid, {kCell, kCell}, 6);
        bingoGame->slotGrid = grid;
        const auto cellTemplate = Theme::Image(bingo, "CellTemplate", "bingo_img_003", {0, 0, kCell - 6, kCell - 6});
        const Ref<BingoGameSlot> templ = cellTemplate->node->Add<BingoGameSlot>();
        templ->slotBg = cellTemplate;
        templ->num = Theme::Body(cellTemplate, "Num", "", {0, 0, kCell - 12, 30}).Font(22).Literal();
        templ->checkBox = Theme::Icon(cellTemplate, "Check", "ui_check", {18, -18}, 28).Hidden();
        // The pattern cell stays inactive so that it does not appear on the board itself.
        cellTemplate->node->SetActive(false);
        bingoGame->bingoSlot = cellTemplate;

        const auto lines = Theme::Group(bingo, "Lines", kGrid);
        for (int i = 0; i < 6; ++i) {
            // Row 1 is at 165, the top, and row 6 at -165. The column lines below subtract the
            // other way round, because x grows to the right and column 1 is at -165.
            const float at = (2.5f - static_cast<float>(i)) * kCell;
            bingoGame->bingoWidthLine.push_back(
                Theme::Image(lines, Format("Row{0}", i + 1), "ui_white", {0, at, kSide - 10, 6})
                    .Tint(Theme::kBad)
                    .Hidden());
        }
        for (int i = 0; i < 6; ++i) {
            const float at = (static_cast<float>(i) - 2.5f) * kCell;
            bingoGame->bingoHeightLine.push_back(
                Theme::Image(lines, Format("Column{0}", i + 1), "ui_white", {at, 0, 6, kSide - 10})
                    .Tint(Theme::kBad)
                    .Hidden());
        }
        for (int i = 0; i < 2; ++i) {
            // The length is about 539, a little short of the grid's full diagonal of about 560, so
            // the line ends inside the corner cells.
            const auto diagonal =
                Theme::Image(lines, Format("Diagonal{0}", i + 1), "ui_white", {0, 0, kSide * 1.36f, 6})
                    .Tint(Theme::kBad)
                    .Hidden();
            // The first line rises from the lower left to the upper right, the second falls to the
            // lower right. The order has to match the diagonal rewards, which are placed at those
            // lower ends.
            diagonal->node->SetLocalEulerAngles({0, 0, i == 0 ? 45.0f : -45.0f});
            bingoGame->bingoDiagonalLine.push_back(diagonal);
        }

        const auto rowRewards =
            Theme::Cells(bingo, "WidthRewards", {kGrid.x + kSide / 2 + 44, kGrid.y}, {kCell, kCell}, 1);
        const auto columnRewards =
            Theme::Cells(bingo, "HeightRewards", {kGrid.x, kGrid.y - kSide / 2 - 44}, {kCell, kCell});
        const auto diagonalRewards = Theme::Group(bingo, "DiagonalRewards", {});
        for (int line = 0; line < 3; ++line) {
            const int count = line == 2 ? 2 : 6;
            for (int i = 0; i < count; ++i) {
                Ref<Node> parent = line == 0   ? rowRewards->node
                                   : line == 1 ? columnRewards->node
                                               : diagonalRewards->node;
                // The names start again at LineReward1 under each parent, so a name alone does not
                // identify a slot; bingoLine tells the three kinds apart.
                const Ref<BingoRewardSlot> slot =
                    RewardSlot<BingoRewardSlot>(parent, Format("LineReward{0}", i + 1), kCell - 6, 0);
                slot->bingoLine = line;
                // The diagonal rewards hang from a plain group, not from a cell grid, so they are
                // placed by hand: at (-288, -212) and (196, -212).
                if (line == 2) {
                    // The anti-diagonal's reward at its end, the main one's at its own.
                    slot->node->SetLocalPosition(i == 0 ? Vec3{kGrid.x - kSide / 2 - 44, kGrid.y - kSide / 2 - 44, 0}
                                                        : Vec3{kGrid.x + kSide / 2 + 44, kGrid.y - kSide / 2 - 44, 0});
                }
                // These slots are built with no caption height, so their caption has no room and
                // is switched off.
                slot->dayTxt->node->SetActive(false);
            }
        }

        const auto panelInfo = Theme::Overlay(bingo, "RewardItemInfoPanel", CLICK_ON(bingoGame, CloseItemInfoPanel));
        bingoGame->rewardItemInfoPanelObj = panelInfo;
        // The costume preview of the roulette copies this panel, and puts the costume's picture at its lower left.
        const auto infoBack =
            Theme::Window(panelInfo, "RewardItemInfoPanelBg", "", {580, 500}, CLICK_ON(bingoGame, CloseItemInfoPanel));
        Theme::Clickable(Theme::Area(panelInfo, "Back", {0, 0, 10, 10}), CLICK_ON(bingoGame, CloseItemInfoPanel));
        bingoGame->targetItemSlot = ItemSlot::Create(infoBack, "TargetItem", {-196, 120}, 104);
        bingoGame->targetItemSlot->SetTouchable(false);
        bingoGame->targetItemName = Theme::Heading(infoBack, "ItemName", "", {70, 150, 360, 36}).Left();
        bingoGame->targetItemKind =
            Theme::Caption(infoBack, "ItemKind", "", {70, 114, 360, 26}).Left().Tint(Theme::kMuted);
        bingoGame->targetItemGrade =
            Theme::Caption(infoBack, "ItemGrade", "", {70, 84, 360, 26}).Left().Tint(Theme::kTitle);
        bingoGame->targetItemInfo = Theme::Paragraph(infoBack, "ItemInfo", "", {146, -96, 248, 280}).Font(19);
        panelInfo->node->SetActive(false);

        const auto renewal = Theme::Overlay(bingo, "RenewelBingoPanel", CLICK(CloseRenewalBingoPanel));
        // This panel and its two counters belong to the shop, not to the bingo component, which is
        // why its handlers use CLICK where the item panel above uses CLICK_ON.
        renewalbingoPanelObj = renewal;
        const auto renewalBack =
            Theme::Window(renewal, "RenewelBingoBg", "UI_HellMarket_Bingo_RenewTitle"_key, {520, 320});
        Theme::Caption(renewalBack, "RenewalCaption", "UI_HellMarket_Bingo_RenewCount"_key, {-120, 40, 220, 26});
        totalRenewalCountl = Theme::Heading(renewalBack, "RenewalCount", "", {-120, 0, 220, 40}).Literal();
        Theme::Caption(renewalBack, "OpenCaption", "UI_HellMarket_Bingo_OpenCount"_key, {120, 40, 220, 26});
        totalOpenBingoCount = Theme::Heading(renewalBack, "OpenCount", "", {120, 0, 220, 40}).Literal();
        Theme::Caption(renewalBack, "NextBingoText", "UI_HellMarket_Bingo_TouchNext"_key, {0, -100, 440, 26})
            .Tint(Theme::kMuted);
        // The overlay and the window lead to the same method, so a tap inside the window closes
        // the panel just as one beside it does.
        Theme::Clickable(renewalBack, CLICK(CloseRenewalBingoPanel));
        renewal->node->SetActive(false);
    }
    {
        InfoHead(bingoInfo, "UI_HellMarket_Bingo_EventTitle"_key, "UI_HellMarket_Bingo_Desc"_key);
        bingoGame->completeBingoCountText = Theme::Heading(bingoInfo, "CompleteCount", "", {0, 100, kInfoRow, 36});
        const auto goals = Theme::Cells(bingoInfo, "Goals", {0, 0}, {150, 150});
        for (int i = 0; i < UIBingoGame::GOALS; ++i) {
            const Ref<CompleteBingoCountRewardSlot> goal = RewardSlot<CompleteBingoCountRewardSlot>(
                goals, i == 0 ? "BingoRewardSlot" : Format("BingoRewardSlot ({0})", i), 116);
            // RewardSlot makes the card clickable without a handler. The handler is set here
            // because it is bound to the goal, which exists only after that call.
            goal->node->Get<Button>()->onClick.Set(CLICK_ON(goal, OnClickReward));
            bingoGame->completeBingoCountRewardSlots.push_back(goal);
        }
        const auto reset = Theme::DangerButton(bingoInfo, "BingoResetButton", "UI_HellMarket_Bingo_Renew"_key,
                                               {0, -140, 240, 56}, CLICK_ON(bingoGame, OnClickResetBingo));
        // Until the whole board is done its reset lies under a cover that says so.
        bingoGame->bingoResetBack = Theme::LockCover(reset, "ResetBack");
        PlayButton(bingoInfo, "OneOpenBtn", "UI_HellMarket_Bingo_Open1"_key, -124, -246,
                   CLICK_ON(bingoGame, OnClickOneOpenBingoSlot));
        PlayButton(bingoInfo, "FiveOpenBtn", "UI_HellMarket_Bingo_Open5"_key, 124, -246,
                   CLICK_ON(bingoGame, OnClickFiveOpenBingoSlot));
    }
    // Called once the grid, the cell pattern, the lines and the goal slots have been handed over;
    // moved further up, it would run with some of these still unset.
    bingoGame->MakeBoard();
}

// Compares the least height that the two panes can shrink to with what the screen leaves after the
// frame's bar and the gap between the panes. With a fit of 0.9, for instance, the panes need (592
// + 584) * 0.9 = 1058.4 units, and the roulette closes up when less than that remains; an exact
// match keeps the design.
bool UIShop::RouletteClosesUp(bool upright, float screenHeight) {
    if (!upright) return false;
    const float room =
        kUprightHeightShare * screenHeight - PortraitStackLayout::FRAME_BAR - PortraitStackLayout::COLUMN_GAP;
    return (kUprightBoardHeight + kUprightInfoHeight) * kLeastFit > room;
}

// Runs in the late frames of the open popup, so it has to be cheap when nothing changed. On a
// change it goes back to the design first and then, if needed, applies the closed-up form from
// there; returning to the design is the same path without the second half.
void UIShop::ArrangeRoulette() {
    const Ref<Node> board = node->Find("Back"), pane = node->Find("Info");
    const Ref<Node> wheel = gamePanels.empty() ? nullptr : gamePanels[kRouletteTab];
    const Ref<Node> info = gameInfos.empty() ? nullptr : gameInfos[kRouletteTab];
    // Until BuildLayout has run there is nothing to arrange, and the state flag stays as it is.
    if (!board || !pane || !wheel || !info) return;
    // The frames and the tab row are shared with the other games. Leaving the roulette hides its
    // panel, which makes this false and gives those games the designed sizes back.
    const bool closeUp = RouletteClosesUp(UIOrientationAdapter::IsPortrait(), UiScreen::Size().y) &&
                         info->ActiveSelf() && wheel->ActiveSelf();
    if (closeUp == rouletteClosedUp) return;
    rouletteClosedUp = closeUp;

    const Ref<PortraitStackLayout> stack = node->Get<PortraitStackLayout>();
    const bool restack = stack && stack->Enabled() && IsOpen();
    // The stack measures the panes as they stand: it takes them back to the design first.
    if (restack) stack->PutBack();
    // Taken once, on the first closing up, while the parts still stand as designed. Recording
    // again later could store closed-up positions as the design.
    if (rouletteDesign.Empty()) {
        for (const Ref<Node>& part : {board, pane, tabRow}) rouletteDesign.Keep(part);
        rouletteDesign.KeepWithChildren(wheel);
        // The wheel's cells and spokes lie one level deeper than the panel's children, so the
        // wheel is recorded separately; the box group below gets the same treatment.
        if (const Ref<Node> spinning = wheel->Find("Wheel")) rouletteDesign.KeepWithChildren(spinning);
        rouletteDesign.KeepWithChildren(info);
        if (const Ref<Node> box = info->Find("BingoRewardSlot")) rouletteDesign.KeepWithChildren(box);
        for (std::string_view play : {"OneOpenBtn/Label", "FiveOpenBtn/Label"}) rouletteDesign.Keep(info->Find(play));
    }
    // Needed before closing up too: the steps below multiply present positions by the scale, and
    // starting from shrunken ones would shrink them twice.
    rouletteDesign.PutBack();
    // The recorded heights are those of an upright screen, since closing up happens there. After a
    // turn to the side the panes need 616 again, which this call sets.
    FitPanesToShape();
    if (closeUp) {
        UiElement::Of(board)->SetHeight(kClosedUpBoardHeight);
        UiElement::Of(pane)->SetSize(kClosedUpInfo);
        if (tabRow) tabRow->SetLocalPosition({0, kClosedUpTabY, 0});
        // The wheel draws in about its middle: the lights, the rim, the spokes and the hub closer, the cells, which
        // show the counts of their rewards, at their size on a smaller ring.
        wheel->SetLocalPosition({0, kClosedUpWheelY, 0});
        for (const Ref<Node>& part : wheel->Children()) {
            // The lights move inward but keep their size of 14.
            if (part->Name().starts_with("Light")) part->SetLocalPosition(part->LocalPosition() * kClosedUpWheel);
        }
        if (const Ref<Node> pointer = wheel->Find("Pointer")) {
            // Lowers the pointer by as much as the rim's top comes down, about 22.7: from 227 to
            // about 204, still 8 inside the rim.
            pointer->SetLocalPosition({0, pointer->LocalPosition().y - kWheel / 2 * (1 - kClosedUpWheel), 0});
        }
        if (const Ref<Node> spinning = wheel->Find("Wheel")) {
            for (const Ref<Node>& part : spinning->Children()) {
                // Rim, face and hub sit at the centre and do not move; cells and spokes come
                // closer. The cells skip the resizing that follows.
                part->SetLocalPosition(part->LocalPosition() * kClosedUpWheel);
                if (part->Name().starts_with("RouletteItem")) continue;
                const Ref<UiElement> element = UiElement::Of(part);
                // A spoke shrinks along its length, from 211 to about 191, and keeps its thickness
                // of 2; the round parts shrink both ways.
                if (element)
                    element->SetSize(element->Size() *
                                     Vec2(kClosedUpWheel, part->Name().starts_with("Spoke") ? 1 : kClosedUpWheel));
            }
        }
        for (const InfoPart& part : kClosedUpParts) {
            const Ref<Node> found = info->Find(part.path);
            if (!found) continue;
            found->SetLocalPosition(part.at);
            const Ref<UiElement> element = UiElement::Of(found);
            if (part.size != Vec2::Zero && element) element->SetSize(part.size);
            // The narrower play buttons need a narrower caption, 204 - 16 = 188 wide. The labels'
            // design was recorded separately above so that this can be undone.
            if (const Ref<Node> caption = part.size == kClosedUpPlay ? found->Find("Label") : nullptr) {
                UiElement::Of(caption)->SetWidth(kClosedUpPlay.x - 16);
            }
        }
        if (const Ref<Node> box = info->Find("BingoRewardSlot")) {
            for (const Ref<Node>& part : box->Children()) {
                // Raises what lies below the caption and leaves parts at height 0 alone. The box
                // item goes from -114 to -100; with the group at 24 it then spans -140 to -12 in
                // the pane, within its card's -148 to 40.
                if (part->LocalPosition().y < -kBoxRise)
                    part->SetLocalPosition(part->LocalPosition() + Vec3(0, kBoxRise, 0));
            }
        }
    }
    // Comes last, so that the stack measures the panes at their new sizes.
    if (restack) stack->Refresh();
}

// Side by side both panes are 616 high; upright they take 592 and 584. It sets heights and nothing
// else, so ArrangeRoulette has to apply its closed-up sizes after calling it.
void UIShop::FitPanesToShape() {
    const bool upright = UiScreen::IsPortrait();
    const auto fit = [&](const char* name, float uprightHeight) {
        if (const Ref<Node> pane = node->Find(name)) UiElement::Of(pane)->SetHeight(upright ? uprightHeight : 616);
    };
    fit("Back", kUprightBoardHeight);
    fit("Info", kUprightInfoHeight);
}

}  // namespace vorlane
