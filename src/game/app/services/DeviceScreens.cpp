#include "game/app/services/DeviceScreens.h"

#include <algorithm>
#include <cmath>

#include "base/Format.h"
#include "base/Numbers.h"
#include "base/RunState.h"
#include "base/Strings.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "game/app/title/TitleManager.h"
#include "game/foundation/util/UiText.h"
#include "game/ui/popups/UISystem.h"
#include "platform/Application.h"
#include "platform/SmallWindow.h"
#include "platform/ads/BannerAd.h"
#include "platform/ads/ConsentService.h"
#include "platform/ads/RewardedAd.h"
#include "platform/web/WebView.h"
#include "widgets/DrawOrder.h"
#include "widgets/ScreenFit.h"
#include "widgets/Tween.h"
#include "widgets/UiScreen.h"
#include "widgets/theme/Theme.h"

// The texts are built in, because these screens can open before the text table is loaded.

namespace vorlane {

namespace {

constexpr int kBannerOrder = 900;
/// Between the banner and the screen's foot.
constexpr float kBannerFootGap = 8;
constexpr int kCoverOrder = 1100;
/// Above a web page's heading, beyond the gap between any two blocks.
constexpr float kWebSectionGap = 24;

constinit Ref<Node> bannerPage;
constinit Ref<Node> adPage;
constinit Ref<Node> consentPage;
constinit Ref<Node> webPage;
constinit WebView* shownView = nullptr;  ///< The view that webPage shows.
const bool kKept = RunState::Keep(shownView);

Ref<Node> OpenPage(std::string name, int sortingOrder) {
    const Ref<Node> root = UiRoot::Create(std::move(name));
    root->KeepAcrossScenes();
    const auto page = Theme::Page(root, "Page");
    page->SetSortingOrder(sortingOrder);
    return page;
}

void ClosePage(Ref<Node> page) {
    if (page) page->Root()->Destroy();
}

void AddOpaqueGround(Ref<Node> page) {
    Theme::Solid(page, "Ground", Theme::kNavy, {Vec2::Zero, UiScreen::Size()}).Cover()->AnchorTo(nullptr);
}

std::string Slogan() {
    return UiText::Title("Device_Ad_Slogan", "쉬는 동안에도 사냥은 계속됩니다", "The hunt goes on while you rest");
}

/// What a player can type: a mail link's address without its subject and body.
std::string LinkAddress(std::string_view link) {
    constexpr std::string_view kMail = "mailto:";
    if (!link.starts_with(kMail)) return std::string(link);
    link.remove_prefix(kMail.size());
    return std::string(link.substr(0, link.find('?')));
}

/// An address is there to be read, or typed elsewhere, which the second of a plain message does not allow.
constexpr float kLinkAddressSeconds = 6;
constexpr float kLinkAddressFadeSeconds = 0.5f;

/// Without the desktop's opener a link's button would do nothing at all, so the player is given the address.
void TellLinkAddress(const std::string& link) {
    const std::string text =
        Format(UiText::Title("Device_Link_Address", "이 기기에서는 링크를 열 수 없습니다.\n주소: {0}",
                             "This device cannot open links.\nThe address is {0}"),
               LinkAddress(link));
    if (const Ref<TitleManager> title = TitleManager::Instance) {
        title->PopSystemMsg(text, true);
        TweenAlpha::Begin(title->SystemMsg, kLinkAddressFadeSeconds, 0, kLinkAddressSeconds);
    } else if (UISystem::Instance) {
        UISystem::Instance->SetMsg(text, kLinkAddressSeconds);
    }
}

/// The game's own advertisement, with a countdown to the reward.
class RewardedAdScreen : public Component {
public:
    static void Present(const std::shared_ptr<RewardedAd>& ad) {
        adPage = OpenPage("RewardedAd", kCoverOrder);
        adPage->Add<RewardedAdScreen>(ad);
        ad->Closed.Add([] { ClosePage(adPage); });
    }

    explicit RewardedAdScreen(std::shared_ptr<RewardedAd> shown) : ad(std::move(shown)), length(ad->SecondsLeft()) {}

    void OnClickClose() { ad->Close(); }

private:
    void OnCreate() override {
        AddOpaqueGround(node);
        const auto window = Theme::Window(this, "Window", UiText::Title("Device_Ad_Title", "광고", "Advertisement"),
                                          {752, 664}, CLICK(OnClickClose));
        const auto picture = Theme::Picture(window, "Picture", {0, 54, 704, 396});
        picture->SetTexture(Texture::Load("Title/TitleArt_0"));
        Theme::Heading(picture, "Name", "VORLANE", {0, 144, 480, 72}).Font(56);
        Theme::Body(Theme::Plate(picture, "Slogan", {0, -160, 480, 44}), "Label", Slogan(), {0, 0, 456, 36});

        progress = Theme::Gauge(window, "Progress", Theme::kGood, {0, -184, 704, 32});
        leaveBtn = Theme::SecondButton(window, "Skip", UiText::Title("Device_Ad_Skip", "보상 없이 닫기", "Skip Reward"),
                                       {0, -268, 320, 64}, CLICK(OnClickClose));
        claimBtn = Theme::MainButton(window, "Claim", UiText::Title("Device_Ad_Claim", "보상 받기", "Collect Reward"),
                                     {0, -268, 320, 64}, CLICK(OnClickClose));
        OnFrame();
    }

    void OnFrame() override {
        const bool earned = ad->RewardEarned();
        progress->SetValue(earned ? 1 : 1 - ad->SecondsLeft() / length);
        progress->label->SetText(earned
                                     ? UiText::Title("Device_Ad_Earned", "보상을 획득했습니다", "Reward earned")
                                     : Format(UiText::Title("Device_Ad_Countdown", "{0}초 후 보상", "Reward in {0}s"),
                                              CeilToInt(ad->SecondsLeft())));
        leaveBtn->SetActive(!earned);
        claimBtn->SetActive(earned);
    }

    std::shared_ptr<RewardedAd> ad;
    float length;
    Ref<ProgressBar> progress;
    Ref<Node> leaveBtn;
    Ref<Node> claimBtn;
};

void PresentBanner(bool visible) {
    ClosePage(bannerPage);
    if (!visible) return;

    bannerPage = OpenPage("BannerAd", kBannerOrder);
    const auto strip = Theme::Card(bannerPage, "Strip", {0, 0, BannerAd::kWidth, BannerAd::kHeight});
    // A step clear of the screen's foot, so that its frame and its two lines of slogan do not sit on the edge.
    strip->node->Add<ScreenAnchor>(Pivot::Bottom, Vec2(0, BannerAd::kHeight / 2 + kBannerFootGap));
    Theme::Icon(strip, "Icon", "ui_ad", {-132, 0}, 36);
    Theme::Body(strip, "Label", Slogan(), {22, 0, 260, 40}).Font(16);
    // It shows the same until it closes, as over the sleep screen.
    TellLooks(bannerPage, [] { return std::uint64_t{0}; });
}

void PresentConsentForm(const std::function<void(bool)>& answer) {
    consentPage = OpenPage("ConsentForm", kCoverOrder);
    Theme::Dim(consentPage);
    const auto window =
        Theme::Window(consentPage, "Window",
                      UiText::Title("Device_Consent_Title", "개인정보 선택", "Your Privacy Choices"), {640, 400});
    const std::string question = UiText::Title(
        "Device_Consent_Question",
        "맞춤형 광고를 허용하시겠습니까?\n\n어느 쪽을 선택해도 광고 보상은 같으며, 설정에서 언제든지 바꿀 수 있습니다.",
        "May ads be personalised for you?\n\nAd rewards are the same either way, and you can change your answer in the "
        "settings at any time.");
    Theme::Body(window, "Question", question, {0, 20, 592, 192});

    const auto choose = [answer](bool accepted) -> Click {
        return [answer, accepted] {
            answer(accepted);
            ClosePage(consentPage);
        };
    };
    Theme::SecondButton(window, "Decline", UiText::Title("Device_Consent_Decline", "거부", "Decline"),
                        {-128, -136, 224, 64}, choose(false));
    Theme::SecondButton(window, "Accept", UiText::Title("Device_Consent_Allow", "허용", "Allow"), {128, -136, 224, 64},
                        choose(true));
}

/// Lays a table row out as cells in even columns, so that a table's columns line up; gives the top of the next.
float AddWebTableRow(Ref<Node> content, const WebPage::Block& block, float top, float width) {
    constexpr float kRowHeight = 32;
    constexpr float kCellGap = 4;
    constexpr float kRowGap = 4;
    // A figure such as "84.346%" is about four type sizes wide; the whole row takes the size that fits it, so
    // that narrow columns keep one size instead of each cell shrinking on its own.
    constexpr float kEmsPerFigure = 4;
    constexpr float kSmallestFont = 16;

    const std::vector<std::string> cells = Split(block.text, '\t');
    const float column = width / static_cast<float>(cells.size());
    const int font = TruncToInt(std::clamp(std::floor((column - kCellGap) / kEmsPerFigure), kSmallestFont,
                                           static_cast<float>(Theme::kBodyFont)));
    const Ref<Node> row = Theme::Area(content, "Row", {0, 0, width, kRowHeight});
    row->SetLocalPosition({0, top - kRowHeight / 2, 0});
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const float x = -width / 2 + column * (static_cast<float>(i) + 0.5f);
        const auto cell =
            Theme::Body(row, "Cell", "", {x, 0, column - kCellGap, kRowHeight}).Literal().Lines(1).Font(font);
        cell->SetText(Trim(cells[i]));
    }
    return top - kRowHeight - kRowGap;
}

/// Adds a block whose top is at `top`, and gives the top of the next.
float AddWebBlock(Ref<Node> content, const WebPage::Block& block, float top, float width) {
    using Kind = WebPage::Block::Kind;
    constexpr float kGap = 16;

    if (block.kind == Kind::TableRow && block.link.empty()) return AddWebTableRow(content, block, top, width);
    const std::string text = (block.kind == Kind::ListItem ? "· " : "") + ReplaceAll(block.text, "\t", "   |   ");
    const auto label = Theme::Paragraph(content, "Block", "", {0, 0, width, 32}).Literal().Fit(Overflow::GrowHeight);
    if (block.kind == Kind::Heading) label.Font(Theme::kHeadingFont).Tint(Theme::kTitle);
    label->SetText(text);
    label->node->SetLocalPosition({-width / 2, top, 0});

    if (!block.link.empty()) {
        TouchArea::Of(label.Tint(Theme::kBlue))->onClick.Set([link = block.link] { Application::OpenUrl(link); });
    }
    return top - label->Height() - kGap;
}

void PresentWebView(WebView* view);

/// The back key closes a web page, as it does every other page, through the page's own close message; a turn of the
/// screen lays the page out again for its new shape.
class WebPageKeeper : public Component {
public:
    bool upright = false;

private:
    void OnLateFrame() override {
        if (!shownView) return;
        if (Input::BackPressed()) return shownView->PostMessage("close");
        if (UiScreen::IsPortrait() != upright) PresentWebView(shownView);
    }
};

void PresentWebView(WebView* view) {
    ClosePage(webPage);
    shownView = view;
    if (!view) return;

    webPage = OpenPage("WebView", kCoverOrder);
    webPage->Add<WebPageKeeper>()->upright = UiScreen::IsPortrait();
    AddOpaqueGround(webPage);
    const Vec2 size = UiScreen::IsPortrait() ? Vec2(688, UiScreen::Size().y - 96) : Vec2(1040, 672);
    const auto window = Theme::Window(webPage, "Window", "", size, [view] { view->PostMessage("close"); });
    window.Literal()->label->SetText(view->Page().title);

    const Rect room = window->ContentBox();
    Theme::Inset(window, "Back", {room.Center(), room.Size()});
    const Vec2 inner = room.Size() - Vec2(40, 32);
    const auto content = Theme::ScrollArea(window, "Content", {room.Center(), inner});
    const float start = inner.y / 2;
    float top = start;
    for (const WebPage::Block& block : view->Page().blocks) {
        if (block.text == view->Page().title) continue;
        // A heading after other blocks opens a part of its own, such as the next notice, set apart from the last.
        if (block.kind == WebPage::Block::Kind::Heading && top < start) top -= kWebSectionGap;
        top = AddWebBlock(content, block, top, inner.x);
    }
}

/// The battle fills the small window alone, so the way back is told in its title bar.
void PresentSmallWindow(bool active) {
    SmallWindow::SetTitleHint(
        active ? UiText::Title("Device_SmallWindow_Return", "클릭하면 돌아갑니다", "Click to return") : "");
}

}  // namespace

void DeviceScreens::Install() {
    SmallWindow::SetPresenter(PresentSmallWindow);
    RewardedAd::SetPresenter(RewardedAdScreen::Present);
    BannerAd::SetPresenter(PresentBanner);
    ConsentService::SetPresenter(PresentConsentForm);
    WebView::SetPresenter(PresentWebView);
    Application::LinkFailed().Add(TellLinkAddress);
}

bool DeviceScreens::IsCoveringGame() {
    return adPage || consentPage || webPage;
}

}  // namespace vorlane
