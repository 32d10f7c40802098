/*
 * Runs a wheel of weighted reward cells, paid for by the spin, and a costume box that box wins
 * fill. OnClickStartRoulette takes the price, then Spin draws the cells into pendingWins and
 * GrantPendingRewards pays them in the same call. SpinAnimation just turns the wheel and lists
 * shownWins, a copy. While isSpinning is up, new spins and redraws of the cells are held off. Box
 * wins raise SpinRouletteCount, which OnClickOpenCostumeBox spends. OnStart has to give the cells
 * their keys before a spin, since weights and rewards are found by key.
 */
#include "game/modes/market/UIRoultteGame.h"

#include <cmath>
#include <limits>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/Random.h"
#include "base/Strings.h"
#include "engine/Time.h"
#include "game/actions/NetworkManager.h"
#include "game/battle/session/GameManager.h"
#include "game/content/events/ShellEventManager.h"
#include "game/foundation/account/AccountManager.h"
#include "game/foundation/save/LocalDataManager.h"
#include "game/foundation/save/SaveTransaction.h"
#include "game/foundation/tables/Define.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/foundation/tables/PriceTables.h"
#include "game/foundation/util/UiText.h"
#include "game/foundation/util/Utility.h"
#include "game/modes/market/HellGameCost.h"
#include "game/modes/market/HellMarketRewards.h"
#include "game/modes/market/HellMarketRound.h"
#include "game/modes/market/UIBingoGame.h"
#include "game/modes/market/UIRewardEventPanel.h"
#include "game/modes/market/UIShop.h"
#include "game/ui/SetShown.h"
#include "game/ui/UiManager.h"
#include "game/ui/cells/ItemSlot.h"
#include "game/ui/cells/TicketTooltip.h"
#include "game/ui/popups/UISystem.h"
#include "widgets/Atlas.h"
#include "widgets/Button.h"
#include "widgets/Label.h"
#include "widgets/Panel.h"
#include "widgets/Sprite.h"
#include "widgets/Tween.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr int kCells = 12;
constexpr int kDefaultTarget = 810309;
constexpr int kDefaultNeed = 5;
constexpr int kDefaultDupDia = 200000;
constexpr int kDiamonds = 2;
// In degrees: two whole turns a second. As a multiple of 360 it lengthens the spin without moving
// the place where it stops.
constexpr int kTurnsPerSecond = 720;
constexpr int kPreviewDepthRaise = 50;

void Toast(const std::string& text, float seconds = 1) {
    if (UISystem::Instance) UISystem::Instance->SetMsg(text, seconds);
}

Ref<UIRewardEventPanel> ResultPanel() {
    return UIShop::Instance ? UIShop::Instance->rewardPanel : UIRewardEventPanel::Instance;
}

/// A round field, else the constant, else the built-in value. A count below 1 never stands.
int PositiveSetting(std::string_view field, std::string_view define, int builtIn) {
    // 0 stands for a field that is not set. It and any negative value pass on to the constant,
    // then to the built-in value.
    const int remote = HellMarketRound::FieldInt(HellMarketRound::TAB_ROULETTE, field, 0);
    if (remote >= 1) return remote;
    const int constant = Tables::Define::Int(define, 0);
    return constant >= 1 ? constant : builtIn;
}

bool OwnsCostume(int key) {
    return HellMarketRewards::OwnsCostume(key);
}

/// A uniform draw below `bound`, which may pass the int32 range.
std::int64_t DrawBelow(std::int64_t bound) {
    const auto range = static_cast<std::uint64_t>(bound);
    // The largest multiple of range that fits. Draws from there up are thrown away, or the low
    // remainders would come up more often. On a scale of 0 to 15 with a range of 6, limit is 12: 0
    // to 11 give each remainder twice, and 12 to 15 are drawn again. The range must be above 0,
    // which PickWeightedPiece makes sure of.
    const std::uint64_t limit =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % range;
    std::uint64_t bits = 0;
    do {
        bits = Random::Stream().NextBits();
    } while (bits >= limit);
    return static_cast<std::int64_t>(bits % range);
}

}  // namespace

// Fast at first and slow towards the stop: half of the time already covers 0.875 of the way. Times
// outside 0 to 1 are held to the ends.
float RouletteEase(float t) {
    const float u = 1 - Clamp01(t);
    return 1 - u * u * u;
}

void RouletteItem::SetUP(const RouletteItemData& data) {
    // Kept even when the key has no rewards, because the draw and the box test look the cell up by
    // it.
    RewardKey = data.rewardTbKey;
    const HellMarketRewards::Rewards rewards = HellMarketRewards::RouletteSlotL(RewardKey);
    for (std::size_t i = 0; i < rewards.keys.size(); ++i) {
        HellMarketRewards::ShowOn(itemSlot, rewards.keys[i], rewards.qtys[i]);
        rewardCount = HellMarketRewards::ClampInt(rewards.qtys[i]);
    }
}

// ---- Settings ----

int UIRoultteGame::CostumeBoxTargetKey() const {
    const int remote = HellMarketRound::FieldInt(TAB, "boxTarget", 0);
    // 0 means not set here, while any other value stands, negative ones included, unlike the
    // counts that PositiveSetting reads.
    if (remote != 0) return remote;
    return Tables::Define::Int("Roulette_CostumeBox_Target", kDefaultTarget);
}

int UIRoultteGame::CostumeBoxNeed() {
    return HellMarketRewards::BoxNeed(PositiveSetting("boxNeed", "Roulette_CostumeBox_Need", kDefaultNeed));
}

bool UIRoultteGame::CostumeBoxWaiting() {
    const Ref<AccountManager> account = AccountManager::Existing();
    return account && account->SpinRouletteCount >= CostumeBoxNeed();
}

int UIRoultteGame::CostumeBoxDupDia() const {
    // The lowest int marks a field that is not set, so that a round can give 0 as a real value.
    const int remote = HellMarketRound::FieldInt(TAB, "boxDupDia", std::numeric_limits<int>::min());
    if (remote != std::numeric_limits<int>::min()) return remote;
    return Tables::Define::Int("Roulette_CostumeBox_Dup_Dia", kDefaultDupDia);
}

int UIRoultteGame::BoxItemKey() const {
    int item = 0, qty = 0;
    HellMarketRewards::BoxReward(CostumeBoxTargetKey(), item, qty);
    return item;
}

int UIRoultteGame::BoxItemQty() const {
    int item = 0, qty = 0;
    HellMarketRewards::BoxReward(CostumeBoxTargetKey(), item, qty);
    return qty;
}

int UIRoultteGame::BoxDupKey() const {
    int item = 0, qty = 0;
    HellMarketRewards::BoxDup(CostumeBoxDupDia(), item, qty);
    return item;
}

int UIRoultteGame::BoxDupQty() const {
    int item = 0, qty = 0;
    HellMarketRewards::BoxDup(CostumeBoxDupDia(), item, qty);
    return qty;
}

// ---- Set-up and showing ----

void UIRoultteGame::OnStart() {
    WireBoxButton();
    ApplySpinCostLabels();
    roulettePieceDataList.clear();
    for (int i = 1; i <= kCells; ++i) {
        roulettePieceDataList.push_back({Format("Roulette_Reward_{0}", i), i});
    }
    // Needs the data list above, and comes before WireBoxSlot, which may clone the first cell's
    // slot as the box's icon.
    SpawnPiece();
    WireBoxSlot();
    RefreshBoxCountTxt();
    // With 12 cells a piece is 30 degrees and half a piece 15. TargetAngle works with both, so
    // they must be set before the first spin.
    pieceAngle = static_cast<float>(360 / kCells);
    halfPieceAngle = static_cast<float>(360 / kCells / 2);
    wired = true;
}

void UIRoultteGame::OnEnable() {
    // Every showing takes up a round that began meanwhile, before the box is drawn.
    HellMarketRound::ApplyIfNeeded(TAB);
    for (const Ref<RouletteItem>& cell : roulettePieceObjList) SetShown(cell->getEffect, false);
    Start(LightOnOff());
    UIShop::StartHellEventCountdown(info, TAB);
    ApplySpinCostLabels();
    RefreshRemoteRewards();
    // Drops the handler of an earlier showing, so that one change doesn't refresh the panel twice.
    HellMarketRewards::Changed().Remove(changedHandler);
    changedHandler = HellMarketRewards::Changed().Add(Ref<UIRoultteGame>(this), [this] { RefreshRemoteRewards(); });
}

void UIRoultteGame::OnDisable() {
    HellMarketRewards::Changed().Remove(changedHandler);
    changedHandler = 0;
    // Spin pays its wins at once, so after a normal spin the list is empty and this returns; it
    // covers wins that are still pending.
    GrantPendingRewards();
    isSpinning = false;
    shownWins.clear();
    UIShop::SetHellBusy(TAB, false);
}

void UIRoultteGame::WireBoxButton() {
    const Ref<Node> root = info ? info : node;
    const Ref<Node> button = root->FindDeep("OpenCostumeButton");
    if (!button) return;
    if (const Ref<Button> press = button->Get<Button>()) press->onClick.Set(CLICK(OnClickOpenCostumeBox));
    if (const Ref<Node> label = button->Find("Label")) costumeBoxBtnLabel = label->Get<Label>();
    if (const Ref<Node> disabled = button->Find("Disabled")) {
        // The Disabled cover is hidden and takes no presses, as the button works below the goal
        // too: it then opens the preview.
        if (const Ref<TouchArea> touch = disabled->Get<TouchArea>()) touch->SetEnabled(false);
        disabled->SetActive(false);
    }
}

void UIRoultteGame::WireBoxSlot() {
    const Ref<Node> root = info ? info : node;
    const Ref<Node> slot = root->FindDeep("BingoRewardSlot");
    if (!slot) return;
    if (const Ref<CompleteBingoCountRewardSlot> goal = slot->Get<CompleteBingoCountRewardSlot>()) {
        goal->SetEnabled(false);
    }
    costumeBoxNoti = slot->Find("Noti");
    for (const Ref<ItemSlot>& cell : slot->GetAllInChildren<ItemSlot>()) {
        // The target icon is an ItemSlot under the same node, so it is told apart by name; the
        // first other one shows the substitute for an owned costume.
        if (cell->node->Name() != "TargetItemIcon") {
            costumeBoxItemSlot = cell;
            break;
        }
    }
    Ref<Node> target = slot->Find("TargetItemIcon");
    if (!target && !roulettePieceObjList.empty() && roulettePieceObjList[0]->itemSlot) {
        // With no icon in the layout, a copy of the first wheel cell's slot serves.
        target = roulettePieceObjList[0]->itemSlot->node->Clone(slot);
        target->SetName("TargetItemIcon");
        // The copy's touch areas would catch the presses meant for the slot's button.
        for (const Ref<TouchArea>& touch : target->GetAllInChildren<TouchArea>()) touch->SetEnabled(false);
    }
    if (target) {
        target->SetLocalPosition({0, -114, 0});
        target->SetLocalScale({2, 2, 1});
        targetIconSlot = target->Get<ItemSlot>();
    }
    ApplyCostumeBoxIcon();
    // Draws the icon once more a frame later, so that it replaces whatever the cell is given in
    // between.
    Start(ApplyIconNextFrame());
    if (const Ref<Button> press = slot->Get<Button>()) press->onClick.Set(CLICK(OnClickOpenCostumeBox));
}

Routine UIRoultteGame::ApplyIconNextFrame() {
    co_await NextFrame();
    ApplyCostumeBoxIcon();
}

void UIRoultteGame::SpawnPiece() {
    for (std::size_t i = 0; i < roulettePieceObjList.size() && i < roulettePieceDataList.size(); ++i) {
        roulettePieceObjList[i]->SetUP(roulettePieceDataList[i]);
    }
    // Comes last, because SetUP has just drawn the plain reward on the box cells.
    ShowBoxSeqOnWheel();
}

void UIRoultteGame::ApplySpinCostLabels() {
    HellGameCost::ApplyLabels(info ? info : node, TAB);
    RefreshShellHeld();
}

void UIRoultteGame::RefreshRemoteRewards() {
    HellMarketRewards::SnapshotGoldRate();
    // A change during a spin leaves the wheel as it is, and the box's count is not told before the
    // stop.
    if (roulettePieceObjList.empty() || isSpinning) return;
    SpawnPiece();
    RefreshBoxCountTxt();
    ApplyCostumeBoxIcon();
}

// ---- The spin ----

int UIRoultteGame::PickWeightedPiece() {
    const int cells = static_cast<int>(roulettePieceObjList.size());
    std::vector<std::int64_t> weights;
    std::int64_t total = 0;  // twelve weights of up to 2^31 - 1 pass the int32 range
    for (const Ref<RouletteItem>& cell : roulettePieceObjList) {
        weights.push_back(HellMarketRewards::RouletteRate(cell->RewardKey));
        total += weights.back();
    }
    // With no weight at all, each cell is equally likely.
    if (total < 1) return Random::Range(0, cells);
    std::int64_t r = DrawBelow(total);
    for (int i = 0; i < cells; ++i) {
        // Weights of 5, 3 and 2 with r = 6: the first leaves 1, the second -2, so cell 1 is drawn.
        // A weight of 0 can't turn r negative, so such a cell is not drawn here.
        r -= weights[static_cast<std::size_t>(i)];
        if (r < 0) return i;
    }
    return cells - 1;
}

float UIRoultteGame::TargetAngle(int cell, float pieceAngle, float halfPieceAngle, int spinSeconds, float within) {
    // Cell 3 of 30 degrees has its centre at 90 and spans 75 to 105; with within at 0.5 and 4
    // seconds the result is 90 + 2880 = 2970, which is 90 after eight whole turns. Cell 0 spans
    // -15 to 15, because fmod keeps the sign, and cell 11 ends at 345, so hi stays above lo.
    const float centre = static_cast<float>(cell) * pieceAngle;
    const float lo = std::fmod(centre - halfPieceAngle, 360.0f);
    const float hi = std::fmod(centre + halfPieceAngle, 360.0f);
    return lo + (hi - lo) * within + static_cast<float>(spinSeconds * kTurnsPerSecond);
}

void UIRoultteGame::OnClickStartRoulette(int count) {
    if (isSpinning) return;
    if (!UIShop::IsHellEventActive(TAB)) {
        Toast(UiText::Get("UI_HellMarket_Event_NotInPeriod", "이벤트 기간이 아닙니다.",
                          "This event is not currently running."));
        return;
    }
    const Ref<UIRewardEventPanel> panel = ResultPanel();
    if (panel) panel->SetText(UiText::Get("UI_HellMarket_Roulette_Reward", "룰렛 보상", "Roulette Reward"));
    // The price, the draw and what it wins land together.
    const auto whole = SaveTransaction::Scope();
    // Pay both tests and takes the price, so a refusal returns before anything is drawn or shown.
    if (!HellGameCost::Pay(TAB, HellGameCost::CostOf(TAB, count))) {
        Toast(UiManager::GetText("UI_NOT_ENOUGH_COST"));
        return;
    }
    for (const Ref<RouletteItem>& cell : roulettePieceObjList) SetShown(cell->getEffect, false);
    Spin(count);
    NetworkManager::Instance()->RenewalGoods();
    ApplySpinCostLabels();
}

void UIRoultteGame::Spin(int count) {
    selectedIndexList.clear();
    if (isSpinning || roulettePieceObjList.empty()) return;
    pendingWins.clear();
    const int target = CostumeBoxTargetKey();
    for (int n = 0; n < count; ++n) {
        const int i = PickWeightedPiece();
        // Overwritten by each draw: the wheel stops on the last one, and selectedIndexList keeps
        // them all for the effects at the stop.
        selectedIndex = i;
        selectedIndexList.push_back(i);
        const std::string& key = roulettePieceObjList[static_cast<std::size_t>(i)]->RewardKey;
        PendingWin win;
        win.box = HellMarketRewards::IsBoxSlot(key, target);
        const HellMarketRewards::Rewards rewards = HellMarketRewards::RouletteSlotL(key);
        win.keys = rewards.keys;
        win.qtys = rewards.qtys;
        // Sets what the result list shows for a box win while a sequence is active.
        // GrantPendingRewards doesn't pay these keys; it just counts the box.
        if (win.box && HellMarketRewards::BoxSeqActive()) {
            int item = 0, qty = 0;
            HellMarketRewards::BoxSeqShow(CostumeBoxDupDia(), item, qty);
            win.keys = {item};
            win.qtys = {qty};
        }
        pendingWins.push_back(std::move(win));
    }
    // Granted and saved with the payment: a spin that the app does not live to finish still pays what it drew. The
    // wheel is turning by then, so the box's count waits for it to stop rather than telling the draw at once.
    shownWins = pendingWins;
    // Raised before the grant, which leaves the box's label alone while this is up. The grant also
    // empties pendingWins, which is why shownWins is copied above.
    isSpinning = true;
    GrantPendingRewards();

    // A random place within the cell, so that the wheel doesn't stop dead centre each time.
    const float angle = TargetAngle(selectedIndex, pieceAngle, halfPieceAngle, spinDuration, Random::Range(0.0f, 1.0f));
    UIShop::SetHellBusy(TAB, true);
    Start(SpinAnimation(angle));
}

Routine UIRoultteGame::SpinAnimation(float target) {
    float elapsed = 0;
    float progress = 0;
    while (progress < 1) {
        elapsed += Time::Delta();
        progress = elapsed / static_cast<float>(spinDuration);
        // Progress can pass 1 on the last frame; the clamp keeps the wheel from going beyond the
        // target angle.
        if (spinningRoulette) spinningRoulette->SetLocalEulerAngles({0, 0, target * Clamp01(spinningCurve(progress))});
        co_await NextFrame();
    }
    // After several draws each drawn cell lights up, though the wheel points at the last one.
    for (const int i : selectedIndexList) SetShown(roulettePieceObjList[static_cast<std::size_t>(i)]->getEffect, true);
    const Ref<UIRewardEventPanel> panel = ResultPanel();
    if (panel) {
        for (const PendingWin& win : shownWins) {
            // Lists just the first reward of a win, while the grant paid all the rewards of a
            // normal win.
            if (!win.keys.empty() && win.keys.front() > 0) panel->AddItem(win.keys.front(), win.qtys.front());
        }
        panel->OpenPanel();
    }
    shownWins.clear();
    RefreshBoxCountTxt();
    isSpinning = false;
    UIShop::SetHellBusy(TAB, false);
    co_await Seconds(AFTER_SPIN_SECONDS);
}

void UIRoultteGame::GrantPendingRewards() {
    if (pendingWins.empty()) return;
    int boxes = 0;
    std::vector<int> keys;
    std::vector<std::int64_t> qtys;
    // Empties the member before anything is paid, so a second call, such as the one in OnDisable,
    // can't pay the same wins again.
    for (const PendingWin& win : std::exchange(pendingWins, {})) {
        if (win.box) {
            // A box win pays no item by itself; it moves the costume box one step on.
            ++boxes;
            continue;
        }
        for (std::size_t i = 0; i < win.keys.size() && i < win.qtys.size(); ++i) {
            keys.push_back(win.keys[i]);
            qtys.push_back(win.qtys[i]);
        }
    }
    AccountManager& account = *AccountManager::Instance();
    if (boxes > 0) {
        account.SpinRouletteCount = SaturatingAdd(account.SpinRouletteCount, boxes);
        account.rouletteTotalWins = SaturatingAdd(account.rouletteTotalWins, boxes);
        LocalDataManager::Instance()->SaveHellMarket();
    }
    if (!keys.empty()) {
        HellMarketRewards::Grant(keys, qtys);
        LocalDataManager::Instance()->SaveHellMarket();
    }
    // While the wheel turns its label waits for the stop, so as not to tell the draw before it shows.
    if (!isSpinning) RefreshBoxCountTxt();
}

// ---- The costume box ----

void UIRoultteGame::RefreshBoxCountTxt() {
    const Ref<AccountManager> account = AccountManager::Existing();
    if (!account) return;
    const int progress = account->SpinRouletteCount;
    const int need = CostumeBoxNeed();
    if (NeedGetCoustumeBoxCountTxt) {
        NeedGetCoustumeBoxCountTxt->SetText(Utility::FmtSafe(
            UiText::Get("UI_HellMarket_Roulette_BoxProgress", "누적 횟수:{0}/{1}", "Progress: {0}/{1}"), progress,
            need));
    }
    const bool ready = progress >= need;
    if (costumeBoxBtnLabel) {
        // The label tells which of its two jobs the button does: claim at the need, preview below
        // it.
        costumeBoxBtnLabel->SetText(
            ready ? UiText::Get("UI_HellMarket_Roulette_CostumeClaim", "코스튬 수령", "Claim Costume")
                  : UiText::Get("UI_HellMarket_Roulette_CostumeView", "코스튬 보기", "View Costume"));
    }
    SetShown(costumeBoxNoti, ready);
}

void UIRoultteGame::OnClickOpenCostumeBox() {
    // While a sequence is active a claim may redraw the box cells, so a press is ignored until the
    // wheel stands still.
    if (isSpinning && HellMarketRewards::BoxSeqActive()) return;
    AccountManager& account = *AccountManager::Instance();
    const int need = CostumeBoxNeed();
    const int key = BoxItemKey();
    if (account.SpinRouletteCount < need) {
        OpenCostumePreview();
        Toast(Utility::FmtSafe(
            UiText::Get("UI_HellMarket_Roulette_BoxLocked", "타겟 재화 누적 {0}/{1}회 달성 시 획득할 수 있습니다.",
                        "Available once you reach {0}/{1} target currency pulls."),
            account.SpinRouletteCount, need));
        return;
    }
    // The spins spent, the box's count and what it holds land together.
    const auto whole = SaveTransaction::Scope();
    // Spends one box's worth: 7 with a need of 5 leaves 2 for the next.
    account.SpinRouletteCount -= need;
    account.rouletteBoxClaimed = SaturatingAdd(account.rouletteBoxClaimed, 1);
    LocalDataManager::Instance()->SaveHellMarket();
    RefreshBoxCountTxt();

    const Ref<UIRewardEventPanel> panel = ResultPanel();
    const std::string title = UiText::Get("UI_HellMarket_Roulette_Box", "코스튬 박스", "Costume Box");
    // Shows a grant that is already made, so a missing panel just means that nothing is listed.
    const auto show = [&](int item, int qty) {
        if (!panel) return;
        panel->SetText(title);
        panel->AddItem(item, qty);
        panel->OpenPanel();
    };
    // A key without a costume row is a plain item with no duplicate to check for, so it is paid
    // and done here.
    if (!Tables::CostumeItem::Get(key)) {
        GameManager::GetRewardNoSendServer({key}, {BoxItemQty()}, true);
        NetworkManager::Instance()->RenewalGoods();
        show(key, BoxItemQty());
        ApplyCostumeBoxIcon();
        return;
    }
    // The claim is already counted, so 2 means that an earlier box was opened. Outside a sequence
    // each box from the second on pays the substitute, even if the costume doesn't show as owned.
    const bool duplicate = OwnsCostume(key) || (account.rouletteBoxClaimed >= 2 && !HellMarketRewards::BoxSeqActive());
    if (duplicate) {
        const int dupKey = BoxDupKey();
        const int dupQty = BoxDupQty();
        // Diamonds are goods and go straight onto the account; any other key is granted as an
        // item.
        if (dupKey == kDiamonds) {
            account.AddGoods(kDiamonds, dupQty);
        } else {
            GameManager::GetRewardNoSendServer({dupKey}, {dupQty}, true);
        }
        NetworkManager::Instance()->RenewalGoods();
        show(dupKey, dupQty);
        if (dupKey == kDiamonds) {
            Toast(Utility::FmtSafe(
                UiText::Get("Ui_Costume_Dup_Dia", "이미 보유한 코스튬이라 다이아 {0}개로 대체 지급되었습니다!",
                            "You already own this costume — {0} Diamonds granted instead!"),
                dupQty));
        }
    } else {
        NetworkManager::Instance()->AddCostume(key);
        show(key, 1);
    }
    // The costume may now be owned, in which case the box switches from it to the substitute.
    ApplyCostumeBoxIcon();
    ShowBoxSeqOnWheel();
    Start(ApplyIconNextFrame());
}

void UIRoultteGame::ApplyCostumeBoxIcon() {
    const int key = BoxItemKey();
    // Three cases: a costume not owned shows on the target icon, an owned one gives way to the
    // other slot with the substitute, and a plain item uses the target icon.
    if (const Tables::CostumeItem* row = Tables::CostumeItem::Get(key)) {
        const bool owned = OwnsCostume(key);
        if (targetIconSlot) {
            SetShown(targetIconSlot, !owned);
            if (!owned) targetIconSlot->SetCostumeInfo(row);
        }
        if (costumeBoxItemSlot) {
            SetShown(costumeBoxItemSlot, owned);
            if (owned) costumeBoxItemSlot->SetSlotInfo(BoxDupKey(), BoxDupQty());
        }
        return;
    }
    if (targetIconSlot) {
        SetShown(targetIconSlot, true);
        targetIconSlot->SetSlotInfo(key, BoxItemQty());
    }
    SetShown(costumeBoxItemSlot, false);
}

void UIRoultteGame::ShowBoxSeqOnWheel() {
    if (!HellMarketRewards::BoxSeqActive()) return;
    int item = 0, qty = 0;
    HellMarketRewards::BoxSeqShow(CostumeBoxDupDia(), item, qty);
    const int target = CostumeBoxTargetKey();
    for (const Ref<RouletteItem>& cell : roulettePieceObjList) {
        if (cell->itemSlot && HellMarketRewards::IsBoxSlot(cell->RewardKey, target)) {
            cell->itemSlot->SetSlotInfo(item, qty);
        }
    }
}

void UIRoultteGame::OpenCostumePreview() {
    const int key = BoxItemKey();
    const Tables::CostumeItem* row = Tables::CostumeItem::Get(key);
    const Ref<UIBingoGame> bingo = UIShop::Instance ? UIShop::Instance->bingoGame : nullptr;
    const Ref<Panel> templ = bingo ? bingo->rewardItemInfoPanelObj : nullptr;
    // With a plain item, or with no bingo panel to copy, the reward list serves as the preview;
    // nothing is granted by it.
    if (!row || !templ) {
        if (const Ref<UIRewardEventPanel> panel = ResultPanel()) {
            panel->SetText(
                UiText::Get("UI_HellMarket_Roulette_BoxPreview", "코스튬 박스 미리보기", "Costume Box Preview"));
            panel->AddItem(key, row ? 1 : BoxItemQty());
            panel->OpenPanel();
        }
        return;
    }
    // Copied once and kept; later previews fill the same copy again.
    if (!costumePreviewPanel) {
        costumePreviewPanel = templ->node->Clone(node);
        costumePreviewPanel->SetName("CostumePreviewPanel");
        if (const Ref<Panel> panel = costumePreviewPanel->Get<Panel>()) {
            panel->SetSortingOrder(panel->SortingOrder() + kPreviewDepthRaise);
        }
        // The copy's closers close the copy: the bingo's own panel is not the one on show.
        const Ref<Node> preview = costumePreviewPanel;
        for (const Ref<Button>& press : costumePreviewPanel->GetAllInChildren<Button>()) {
            // Buttons on or inside an item slot keep their own action; the others close the copy.
            if (press->node->Get<ItemSlot>() || press->node->GetInParents<ItemSlot>()) continue;
            press->onClick.Set([preview] { SetShown(preview, false); });
        }
    }
    costumePreviewPanel->SetActive(true);
    TweenAlpha::Begin(costumePreviewPanel, 0, 1);
    if (const Ref<ItemSlot> cell = costumePreviewPanel->GetInChildren<ItemSlot>()) {
        cell->SetCostumeInfo(row);
        // The costume's full picture beside its icon, made the first time.
        const bool hasPicture = !row->ProfileImg.empty() && Atlas::FindSprite(row->ProfileImg);
        if (cell->IconCostumeImg && hasPicture) {
            Ref<Sprite> skin = costumePreviewPanel->Find<Sprite>("CostumeSkinImg");
            if (!skin) {
                skin = Theme::Image(costumePreviewPanel, "CostumeSkinImg", row->ProfileImg,
                                    {0, 0, COSTUME_SKIN_W, COSTUME_SKIN_H});
            }
            skin->node->SetLocalPosition(COSTUME_SKIN_POS);
            skin->SetSprite(row->ProfileImg);
        }
        // Hides the picture of an earlier preview when this costume has none.
        if (const Ref<Node> skin = costumePreviewPanel->Find("CostumeSkinImg")) skin->SetActive(hasPicture);
    }

    // A passing record with just the key set, to compute the amounts; it is not added to the
    // account.
    InvenCostume costume{.key = key};
    std::string lines;
    for (const int ability : row->Ability) {
        const Tables::Ability* abilityRow = Tables::Ability::Get(ability);
        if (!abilityRow) continue;
        // The amounts of these abilities are shown as percentages, the rest as plain numbers.
        const bool percent = ability == 5 || ability == 9 || ability == 10 || ability == 11;
        const std::string amount = Format("[6dd14f]{0:#,0}[-]", costume.GetAbility(ability));
        lines += Utility::FmtSafe("[d8a35f]{0} :[-] {1}", UiManager::GetText(abilityRow->AbilityName),
                                  percent ? Utility::PercentText(amount) : amount) +
                 "\n";
    }
    for (const int effect : row->Retenion_Effect_Index) {
        // An index of 0 or below is passed over without a lookup.
        const Tables::BuffData* buff = effect > 0 ? Tables::BuffData::Get(effect) : nullptr;
        if (buff)
            lines += Utility::FmtSafe("[C6B4A2]▶ {0}[-]", UiManager::ReturnRetentionOptionTxt(costume, buff)) + "\n";
    }
    if (const Ref<Node> back = costumePreviewPanel->FindDeep("RewardItemInfoPanelBg")) {
        const auto set = [&back](std::string_view name, const std::string& text) {
            if (const Ref<Node> found = back->FindDeep(name)) {
                if (const Ref<Label> label = found->Get<Label>()) label->SetText(text);
            }
        };
        set("ItemName", UiManager::GetText(row->ItemName));
        set("ItemKind", UiText::Get("UI_HellMarket_ItemKind_Costume", "코스튬", "Costume"));
        set("ItemGrade", UiManager::GetText(Format("UI_GRADE_TITLE_{0}", row->ItemGrade)));
        set("ItemInfo", TrimEnd(lines));
    }
}

void UIRoultteGame::RefreshShellHeld() {
    const Ref<ShellEventManager> shells = ShellEventManager::Instance();
    const bool running = shells && shells->IsDisplayActive();
    // Built the first time the event is found running and kept from then on; outside the event it
    // is hidden.
    if (running && !_shellHeldObj) {
        const auto held = Theme::Group(node, "ShellHeldUI", {SHELL_HELD_POS.x, SHELL_HELD_POS.y});
        _shellHeldObj = held;
        const auto icon = Theme::Icon(held, "Icon", shells->IconName(), {}, 44);
        _shellHeldLabel = Theme::Caption(held, "Count", "", {50, 0, 160, 32}).Left().Font(26);
        TicketTooltip::Attach(icon, ShellEventManager::MATERIAL_KEY);
        TicketTooltip::Attach(_shellHeldLabel, ShellEventManager::MATERIAL_KEY);
    }
    SetShown(_shellHeldObj, running);
    if (running && _shellHeldLabel) _shellHeldLabel->SetText(Format("{0:N0}", shells->ShellCount()));
}

Routine UIRoultteGame::LightOnOff() {
    for (bool even = true;; even = !even) {
        // With even true, lamps 0, 2, 4 and so on are lit, then 1, 3, 5; the loop has no end of
        // its own.
        for (std::size_t i = 0; i < LightObjList.size(); ++i) SetShown(LightObjList[i], (i % 2 == 0) == even);
        co_await Seconds(LIGHT_SECONDS);
    }
}

}  // namespace vorlane
