#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/DrawnChanges.h"
#include "engine/Missing.h"
#include "engine/Screen.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"
#include "support/WidgetTest.h"
#include "widgets/DrawOrder.h"
#include "widgets/Tween.h"

namespace vorlane {
namespace {

using namespace Theme;

constexpr const char* kStar = "icon_star_001";

void AddList(Under page) {
    Inset(page, "ListBack", {-215, 20, 400, 290});
    const auto list = List(page, "List", {-215, 20, 392, 282}, {384, 84});
    for (const char* name : {"Dragon Slayer", "용사의 검", "Sturdy Shield", "Swift Boots"}) {
        const auto row = Card(list, "Row", {0, 0, 380, 78});
        Icon(Image(row, "Cell", "ui_tab_on", {-150, 0, 62, 62}), "Icon", kStar, {}, 50);
        Body(row, "Name", name, {-25, 14, 170, 28}).Left();
        Caption(row, "Stat", "Attack [c][7fe08a]+1,250[-]", {-25, -16, 170, 24}).Left();
        CostButton(row, "Buy", "Upgrade", kStar, {124, 0, 116, 66})->SetCost(kStar, "4.2K", *name != 'S');
    }
    LockCover(list->node->Child(3));
}

void AddValues(Under page) {
    const auto card = Card(page, "Values", {255, 20, 508, 290});
    const auto gauge = Gauge(card, "Gauge", kGood, {-50, 116, 372, 28});
    gauge->SetValue(0.62f);
    gauge->label->SetText("620 / 1,000");
    Amount(card, "Amount", kStar, "128", {192, 116, 96, 32}).Right();
    SliderBar(card, "Slider", {-92, 68, 300, 40})->SetValue(0.4f);
    Switch(card, "Off", {112, 68});
    Switch(card, "On", {200, 68})->SetValue(true);
    Checkbox(card, "Check", "Auto sell", {-156, 20, 160, 40})->SetValue(true);
    InputBox(card, "Input", "Enter a nickname", {84, 20, 312, 44});
    Divider(card, {0, -14}, 480);
    Paragraph(card, "Text",
              "[ffd24a][Rare][-] [u]under[/u] [s]strike[/s] [i]italic[/i] [b]bold[/b] ★☆▶▲●✓✕※∞₩\n"
              "보상을 받았습니다 · 報酬を受け取る · 领取奖励\nรับรางวัลแล้ว · पुरस्कार प्राप्त करें · Награда · Phần thưởng",
              {0, -80, 472, 112});
}

void AddButtons(Under page) {
    MainButton(page, "Main", "Claim All", {409, -190, 200, 64});
    RedDot(SecondButton(page, "Second", "Details", {215, -190, 168, 64})).Object()->SetActive(true);
    DangerButton(page, "Danger", "Sell", {56, -190, 128, 64});
    MainButton(page, "Off", "Done", {-82, -190, 128, 64})->SetInteractable(false);
    CostButton(page, "Cost", "Buy", kStar, {-246, -190, 176, 52})->SetCost(kStar, "300");
    IconButton(page, "Icon", "ui_help", {-382, -184}, 56, {}, "Help");
    PlainButton(page, "Plain", "Sort", {-516, -190, 128, 52});
}

void AddEffects(Under parent) {
    float x = -480;
    for (const char* recipe : {"burst", "glow", "rays", "sparkle", "pulse", "flame", "confetti"}) {
        LoopingEffect(parent, recipe, recipe, {x, -296, 128, 128});
        x += 144;
    }
    const auto cooldown = Image(parent, "Cooldown", "ui_btn_blue", {x, -296, 72, 72});
    cooldown->fillDirection = FillDirection::Clockwise;
    cooldown->SetFillAmount(0.7f);
}

void BuildGallery(Ref<Node> root) {
    Solid(root, "Field", Color::Hex(0x5f9a4c), {0, 0, 4000, 4000});
    Dim(root);
    const auto window = Theme::Window(Group(root, "Popup", {0, 56}), "Window", "Armoury 무기고", {1160, 580}, [] {});
    const auto sideTabs = SideTabs(window, "Side", {"Weapons", "Armour", "Rings", "Relics"}, {-468, -30, 176, 472});
    sideTabs->Dot(2)->SetActive(true);
    const auto page = Group(window, "Page", {48, -32});
    TopTabs(page, "Top", {"All", "Equipped", "Favourites", "Locked"}, {47, 210, 924, 56})->Select(1);
    AddList(page);
    AddValues(page);
    AddButtons(page);
    AddEffects(root);
}

using GalleryTest = WidgetTest;

// Set VORLANE_GALLERY to a file name to see the theme as a picture.
TEST_F(GalleryTest, EveryPieceFindsItsArtAndAllDrawInAFewBatches) {
    BuildGallery(root);
    RunSeconds(0.3);

    DrawList2D list;
    PaintWidgets(list);
    EXPECT_THAT(Missing::Take(), ::testing::IsEmpty());
    EXPECT_LE(list.Batches().size(), 16U);
    for (const Ref<Label>& label : root->GetAllInChildren<Label>()) EXPECT_FALSE(label->IsCut()) << label->Text();

    if (const char* file = std::getenv("VORLANE_GALLERY")) {
        Graphics::OpenOffscreen();
        Graphics::DrawFrame(Screen::Width(), Screen::Height());
        EXPECT_TRUE(Graphics::Capture()->SavePng(file));
        Graphics::Close();
    }
}

TEST_F(GalleryTest, AnOpaqueCoverOfTheWholeScreenLeavesOutWhatLiesUnderItOnly) {
    BuildGallery(root);
    // A patch that paints opaquely, but covers only a part of the screen, hides nothing from the list.
    MarkOpaqueCover(Solid(root, "Patch", Color::Black, {0, 0, 200, 200}));
    RunSeconds(0.3);
    const auto paint = [] {
        DrawList2D list;
        PaintWidgets(list);
        return list.Batches().size();
    };
    const std::size_t all = paint();

    const auto cover = Solid(root, "Night", Color::Hex(0x05070d), {0, 0, 0, 0});
    cover->AnchorTo(nullptr, -8);
    Theme::Caption(root, "Hint", "Tap anywhere", {0, 0, 400, 40});
    MarkOpaqueCover(cover);
    RunSeconds(0.1);
    const std::size_t covered = paint();
    EXPECT_LE(covered, 2U) << "the cover and the text over it";

    cover->SetAlpha(0.5f);
    RunSeconds(0.1);
    EXPECT_GT(paint(), all) << "what a cover half seen lies over shows";
}

// Under a cover that was found in the last frame, the trees that cannot rise over it are not walked, and the list is as
// if they were: what rises over the cover by a sorting order of its own, set or copied, is painted, and once the cover
// is no longer whole, or another lies over it, all is walked again.
TEST_F(GalleryTest, TheTreesUnderTheLastCoverAreLeftOutUntilSomethingInThemRises) {
    const auto low = Page(root, "Low");
    low->SetSortingOrder(0);
    BuildGallery(low->node);
    const auto riser = Page(low, "Riser");
    Theme::Caption(riser, "Rising", "Over the night", {0, 200, 400, 40});
    const auto high = Page(root, "High");
    high->SetSortingOrder(10);
    const auto cover = Solid(high, "Night", Color::Hex(0x05070d), {0, 0, 0, 0});
    cover->AnchorTo(nullptr, -8);
    Theme::Caption(high, "Hint", "Tap anywhere", {0, 0, 400, 40});
    MarkOpaqueCover(cover);
    RunSeconds(0.3);
    const auto paint = [] {
        DrawList2D list;
        PaintWidgets(list);
        return std::pair(list.Batches().size(), list.Indices().size());
    };
    const auto covered = paint();
    EXPECT_EQ(paint(), covered) << "walked once the cover was known";
    EXPECT_EQ(paint(), covered);

    riser->SetSortingOrder(20);
    const auto risen = paint();
    EXPECT_GT(risen.second, covered.second) << "what rose over the cover was left out";
    EXPECT_EQ(paint(), risen);
    riser->SetSortingOrder(std::nullopt);
    EXPECT_EQ(paint(), covered);

    // A copy of a risen panel rises as it does.
    const auto template_ = Page(root, "Template");
    template_->SetSortingOrder(30);
    Theme::Caption(template_, "Copied", "A copy over the night", {0, -200, 400, 40});
    template_->node->SetActive(false);
    EXPECT_EQ(paint(), covered);
    const Ref<Node> copy = template_->node->Clone(low->node);
    copy->SetActive(true);
    EXPECT_GT(paint().second, covered.second) << "the copy's sorting order was not known";
    copy->Destroy();
    RunFrames(1);
    EXPECT_EQ(paint(), covered);

    // Another cover over the first hides its hint; and a cover half seen lets all show.
    const auto over = Page(root, "Over");
    over->SetSortingOrder(40);
    const auto second = Solid(over, "Second", Color::Black, {0, 0, 0, 0});
    second->AnchorTo(nullptr, -8);
    MarkOpaqueCover(second);
    RunSeconds(0.1);
    const auto twice = paint();
    EXPECT_LT(twice.second, covered.second);
    EXPECT_EQ(paint(), twice);
    over->node->SetActive(false);
    EXPECT_EQ(paint(), covered);
    cover->SetAlpha(0.5f);
    RunSeconds(0.1);
    EXPECT_GT(paint().second, 10 * covered.second) << "what a cover half seen lies over shows";
}

// Under an opaque cover whose tree tells its looks, a frame that would paint what the last one painted is spared; it
// paints again once the count moves, a widget over the cover is shown, hidden, moved or faded, an effect plays, or
// something of a tree that tells nothing lies over the cover.
TEST_F(GalleryTest, UnderACoverThatTellsItsLooksOnlyAFrameThatWouldPaintOtherwisePaints) {
    BuildGallery(root);
    const auto high = Page(root, "High");
    high->SetSortingOrder(10);
    const auto cover = Solid(high, "Night", Color::Hex(0x05070d), {0, 0, 0, 0});
    cover->AnchorTo(nullptr, -8);
    MarkOpaqueCover(cover);
    const auto clock = Theme::Caption(high, "Clock", "10:00:00", {0, 200, 400, 40});
    const auto flash = Effect(high, "Flash", "burst", {0, 0, 128, 128});
    std::uint64_t looks = 0;
    TellLooks(high->node, [&looks] { return looks; });
    const auto over = Page(root, "Over");
    over->SetSortingOrder(20);
    Theme::Caption(over, "Toast", "A toast over the night", {0, -200, 400, 40});
    over->node->SetActive(false);
    RunSeconds(0.3);
    const auto paint = [] {
        DrawList2D list;
        PaintWidgets(list);
        return list.Indices().size();
    };
    EXPECT_FALSE(OverlayRests()) << "before the first paint";
    const std::size_t still = paint();
    EXPECT_TRUE(OverlayRests());
    EXPECT_TRUE(OverlayRests()) << "asking changes nothing";

    const struct {
        const char* change;
        std::function<void()> make;
        std::function<void()> undo;
        bool restsOnceDrawn;
    } kChanges[] = {
        {"the count", [&] { ++looks; }, [&] { ++looks; }, true},
        {"a widget moved", [&] { clock->node->SetLocalPosition({0, 180, 0}); },
         [&] { clock->node->SetLocalPosition({0, 200, 0}); }, true},
        {"a widget hidden", [&] { clock->node->SetActive(false); }, [&] { clock->node->SetActive(true); }, true},
        {"a widget faded", [&] { clock->SetAlpha(0.5f); }, [&] { clock->SetAlpha(1); }, true},
        {"an effect played", [&] { flash->Play(); }, [&] { flash->Stop(); }, false},
        {"another tree over the cover", [&] { over->node->SetActive(true); }, [&] { over->node->SetActive(false); },
         false},
    };
    for (const auto& [change, make, undo, restsOnceDrawn] : kChanges) {
        SCOPED_TRACE(change);
        make();
        EXPECT_FALSE(OverlayRests());
        paint();
        EXPECT_EQ(OverlayRests(), restsOnceDrawn);
        undo();
        EXPECT_FALSE(OverlayRests());
        EXPECT_EQ(paint(), still);
        EXPECT_TRUE(OverlayRests());
    }

    // A cover half seen lets all show, and a tree that tells nothing never rests.
    cover->SetAlpha(0.5f);
    EXPECT_FALSE(OverlayRests());
    EXPECT_GT(paint(), 10 * still);
    EXPECT_FALSE(OverlayRests());
    cover->SetAlpha(1);
    paint();
    EXPECT_TRUE(OverlayRests());
    high->node->Destroy();
    const auto untold = Page(root, "Untold");
    untold->SetSortingOrder(10);
    const auto night = Solid(untold, "Night", Color::Hex(0x05070d), {0, 0, 0, 0});
    night->AnchorTo(nullptr, -8);
    MarkOpaqueCover(night);
    RunFrames(2);
    paint();
    EXPECT_FALSE(OverlayRests());
}

/// All that a paint leaves in the list, to the byte.
std::string Painted() {
    DrawList2D list;
    PaintWidgets(list);
    std::string bytes;
    const auto add = [&bytes](const void* data, std::size_t size) {
        bytes.append(static_cast<const char*>(data), size);
    };
    add(list.Vertices().data(), list.Vertices().size_bytes());
    add(list.Indices().data(), list.Indices().size_bytes());
    for (const DrawList2D::Batch& batch : list.Batches()) {
        add(&batch.picture, sizeof batch.picture);
        add(&batch.glyphs, sizeof batch.glyphs);
        for (const std::uint32_t count : {batch.firstIndex, batch.indexCount, batch.overCount})
            add(&count, sizeof count);
        bytes += batch.large ? 'L' : '-';
        bytes += batch.grey ? 'G' : '-';
    }
    return bytes;
}

// The toolkit counts every change of what the walk over an opaque cover reads and of what the widgets painted over it
// show: the setters of widgets, panels, texts and pictures, a node's place, activity, children and components, and
// the sorting orders that lift a tree over the cover. While the counts stand the walk is spared, and whatever moves
// them paints again: the screen here tells no looks of its own, and its picture follows each change to the byte. What
// the cover hides is neither read nor counted.
TEST_F(GalleryTest, EveryChangeOverACoverMovesItsCountAndThePictureFollows) {
    const auto hud = Group(root, "Hud");
    const auto number = Caption(hud, "Number", "1,234", {0, 0, 200, 40});
    const auto high = Page(root, "High");
    high->SetSortingOrder(10);
    const auto cover = Solid(high, "Night", Color::Hex(0x05070d), {0, 0, 0, 0});
    cover->AnchorTo(nullptr, -8);
    MarkOpaqueCover(cover);
    const auto clock = Caption(high, "Clock", "10:00:00", {0, 200, 400, 40});
    const auto icon = Image(high, "Icon", kStar, {-200, 0, 64, 64});
    const auto picture = Picture(high, "Picture", {200, 0, 64, 64});
    const auto pixels = [](Color32 color) {
        const auto made = std::make_shared<Texture>(4, 4);
        made->Fill(color);
        return made;
    };
    picture->SetTexture(pixels({255, 48, 96}));
    const auto flash = Effect(high, "Flash", "burst", {0, -100, 128, 128});
    const auto inner = Page(high, "Inner", {0, -200});
    const auto innerText = Caption(inner, "Text", "Inside", {0, 0, 300, 40});
    const Ref<Node> bare = high->node->AddChild("Bare");
    const auto button = MainButton(high, "Wake", "Wake", {300, -250, 160, 64});
    const auto lifted = Page(root, "Lifted");
    Caption(lifted, "Text", "Lifted", {0, 100, 300, 40});
    const auto over = Page(root, "Over");
    over->SetSortingOrder(20);
    Caption(over, "Toast", "A toast over the night", {0, -150, 400, 40});
    over->node->SetActive(false);
    TellLooks(high->node, [] { return std::uint64_t{0}; });
    RunSeconds(0.3);

    std::string before = Painted();
    ASSERT_TRUE(OverlayRests());
    Ref<Label> joined;
    const struct {
        const char* change;
        std::function<void()> make;
        bool moves = true;             ///< Whether it moves a count and paints otherwise.
        bool restsOncePainted = true;  ///< False where an untold tree lies over the cover.
    } kChanges[] = {
        {"a text", [&] { clock->SetText("10:00:01"); }},
        {"a font size", [&] { clock->SetFontSize(30); }},
        {"a colour", [&] { clock->SetColor(Color::Hex(0xffd24a)); }},
        {"a sprite", [&] { icon->SetSprite("ui_help"); }},
        {"a fill", [&] { icon->SetFillAmount(0.5f); }},
        {"a texture swapped", [&] { picture->SetTexture(pixels({96, 255, 48})); }},
        {"an opacity", [&] { icon->SetOpacity(0.5f); }},
        {"grey", [&] { icon->SetGrayscale(true); }},
        {"a state's tint", [&] { icon->SetStateTint(Color{0.5f, 0.5f, 0.5f, 1}); }},
        {"an alpha", [&] { clock->SetAlpha(0.5f); }},
        {"a size", [&] { icon->SetSize({80, 80}); }},
        {"a depth", [&] { icon->SetDepth(5); }},
        {"a panel's depth among widgets", [&] { inner->SetDepthAsWidget(9); }},
        {"a clip", [&] { inner->SetClipRegion({0, 0}, {40, 20}); }},
        {"a place", [&] { clock->node->SetLocalPosition({0, 180, 0}); }},
        {"a scale", [&] { icon->node->SetLocalScale(1.5f); }},
        {"a parent's place", [&] { inner->node->SetLocalPosition({20, -200, 0}); }},
        {"a tween", [&] { TweenPosition::Begin(innerText->node, 0, Vec3{10, 10, 0}); }},
        {"a child joining", [&] { joined = Caption(high, "Joined", "Joined", {0, 60, 300, 40}); }},
        {"a child leaving", [&] { joined->node->Destroy(); }},
        {"an order among siblings", [&] { clock->node->MoveToLast(); }},
        {"hidden", [&] { clock->node->SetActive(false); }},
        {"shown", [&] { clock->node->SetActive(true); }},
        {"a widget switched off", [&] { icon->SetEnabled(false); }},
        {"a component joining", [&] { bare->Add<Sprite>()->SetSprite(kStar); }},
        {"a panel lifted over the cover", [&] { lifted->SetSortingOrder(15); }, true, false},
        {"that panel lowered", [&] { lifted->SetSortingOrder(std::nullopt); }},
        {"a popup over the cover shown", [&] { over->node->SetActive(true); }, true, false},
        {"that popup hidden", [&] { over->node->SetActive(false); }},
        {"under the cover, a number", [&] { number->SetText("1,235"); }, false},
        {"under the cover, a place", [&] { number->node->SetLocalPosition({0, 50, 0}); }, false},
        {"under the cover, a child joining", [&] { Caption(hud, "Hit", "99", {0, 0, 100, 40}); }, false},
    };
    for (const auto& [change, make, moves, restsOncePainted] : kChanges) {
        SCOPED_TRACE(change);
        const std::uint64_t count = DrawnChanges::Count();
        const std::uint64_t looks = DrawnChanges::Looks();
        make();
        EXPECT_EQ(DrawnChanges::Count() != count || DrawnChanges::Looks() != looks, moves);
        const bool rests = OverlayRests();
        const std::string after = Painted();
        EXPECT_EQ(after != before, moves);
        EXPECT_EQ(rests, !moves);
        EXPECT_EQ(OverlayRests(), restsOncePainted) << "once painted";
        before = after;
    }

    // A widget that moves, an effect playing, and a pressed button, which shrinks with time alone, are walked and
    // painted again.
    for (const auto& [moves, stands] : {std::pair<std::function<void()>, std::function<void()>>{
                                            [&] { clock->SetMoving(true); }, [&] { clock->SetMoving(false); }},
                                        {[&] { flash->Play({}, true); }, [&] { flash->Stop(); }}}) {
        moves();
        EXPECT_FALSE(OverlayRests());
        Painted();
        EXPECT_FALSE(OverlayRests());
        stands();
        EXPECT_FALSE(OverlayRests());
        Painted();
        EXPECT_TRUE(OverlayRests());
    }
    button->OnPress(true);
    EXPECT_FALSE(OverlayRests());
    before = Painted();
    RunSeconds(0.05);
    const bool rests = OverlayRests();
    const std::string shrunk = Painted();
    EXPECT_NE(shrunk, before);
    EXPECT_FALSE(rests);
    RunSeconds(0.3);
    before = Painted();
    EXPECT_TRUE(OverlayRests()) << "held down, it stands";
    EXPECT_EQ(Painted(), before);
}

}  // namespace
}  // namespace vorlane
