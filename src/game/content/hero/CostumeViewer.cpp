/*
 * Builds a small panel that shows a hero's basic picture, a costume's picture or a rendered
 * costume model. SetCostumeInfo picks the costume and goes through SetCostumeKey to
 * SetCostumeProfile, which shows one view and hides the others; the 2D and 3D buttons enter at
 * that last step. The model is drawn by a camera into the texture of costume3D, and its rig is
 * built at the first switch to 3D and then reused.
 */
#include "game/content/hero/CostumeViewer.h"

#include "art/figures/Figures.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "game/battle/actors/CostumeControl.h"
#include "game/content/cosmetics/CostumeMaker.h"
#include "game/foundation/tables/ItemTables.h"
#include "game/ui/SetShown.h"
#include "game/ui/cells/ItemSlot.h"
#include "widgets/theme/Theme.h"

namespace vorlane {
namespace {

constexpr float kPictureSize = 184;
constexpr float kModelViewSize = 240;
// Twice kModelViewSize, so the square texture holds two pixels for each unit of the picture.
constexpr int kModelViewPixels = 480;

/// Far from everything else on the interface's layer.
constexpr Vec3 kRigPosition{10000, 30, -1500};
constexpr Vec3 kCameraPosition{0, 2.6f, -8};
constexpr Vec3 kCameraAngles{11.5f, 0, 0};
constexpr float kFieldOfView = 18;
// The camera stands about 8 units from the model, so 30 leaves depth for the figure. Together with
// the remote rig position it keeps out other things on the layer, which the culling mask alone
// would let in.
constexpr float kFarClip = 30;
/// Towards the camera, and a little to the side.
constexpr Vec3 kModelAngles{0, 205, 0};

}  // namespace

Ref<CostumeViewer> CostumeViewer::Create(Ref<Node> parent, Vec2 position) {
    const Ref<Node> root = Theme::Group(parent, "CostumeViewer", position);
    const Ref<CostumeViewer> viewer = root->Add<CostumeViewer>();
    viewer->backImgGo = Theme::Image(root, "Rays", "ui_rays", {0, 0, 264, 264}).Tint(Theme::kGold.WithAlpha(0.3f));
    viewer->profileBasicSpr = Theme::Icon(root, "Basic", CostumeControl::STR_ORITINAL_PROFILE_IMG, {}, kPictureSize);
    viewer->costume2DSpr = Theme::Icon(root, "Costume2D", "", {}, kPictureSize);
    viewer->costume3D = Theme::Picture(root, "Costume3D", {0, 0, kModelViewSize, kModelViewSize});

    viewer->customIconGo = Theme::Group(root, "Costume", {-180, -88});
    viewer->customIcon = ItemSlot::Create(viewer->customIconGo, "Cell", {}, 80);
    const Ref<Node> buttons = viewer->viewBtnsObj = Theme::Group(root, "Views", {180, 24});
    viewer->profile2DBtn =
        Theme::SecondButton(buttons, "2D", "2D", {0, 24, 64, 44}, CLICK_ON(viewer, OnClick2DProfile));
    viewer->profile3DBtn =
        Theme::SecondButton(buttons, "3D", "3D", {0, -24, 64, 44}, CLICK_ON(viewer, OnClick3DProfile));
    // Must come last: it shows and hides the widgets assigned above, and leaves the viewer on the
    // basic look.
    viewer->SetCostumeInfo(0);
    return viewer;
}

void CostumeViewer::BuildCameraRig() {
    Camera3dCostumeGo = node->AddChild("CameraRig");
    costume3D->SetTexture(std::make_shared<Texture>(kModelViewPixels, kModelViewPixels));
    // The camera clears to black with zero alpha, so soft edges arrive already weighted by their
    // alpha; the flag stops a second multiplication.
    costume3D->GetTexture()->premultiplied = true;

    const Ref<Camera> camera = Camera3dCostumeGo->AddChild<Camera>("Camera");
    camera->node->SetLocalPosition(kCameraPosition);
    camera->node->SetLocalEulerAngles(kCameraAngles);
    camera->fieldOfView = kFieldOfView;
    camera->farClip = kFarClip;
    camera->cullingMask = MaskOf(Layer::Ui);
    camera->backgroundColor = Color::Black.WithAlpha(0);
    camera->postProcessing = false;
    camera->targetTexture = costume3D->GetTexture();

    costumeMaker = Camera3dCostumeGo->AddChild<CostumeMaker>("CostumeMaker");
    costumeMaker->node->SetLocalEulerAngles(kModelAngles);
    for (const auto& costume : art::Figures::Costumes()) costumeMaker->costumePaths[costume.key] = costume.path;
}

void CostumeViewer::SetCostumeKey(int key) {
    const Tables::CostumeItem* row = Tables::CostumeItem::Get(key);
    // Key 0 needs no row, since it takes the original picture; for other keys this return keeps
    // row->ProfileImg below from reading through null.
    if (key != 0 && !row) return;
    costumeKey = key;
    ProfileCostumeImg = key == 0 ? CostumeControl::GetStrOriginalProfileImg() : row->ProfileImg;
}

void CostumeViewer::SetCostumeInfo(int changedCostumeKey) {
    const bool hasCostume = changedCostumeKey > 0;
    for (const Ref<Node>& part : {backImgGo, customIconGo, viewBtnsObj}) SetShown(part, hasCostume);
    if (!hasCostume) {
        SetShown(profileBasicSpr, true);
        SetShown(costume2DSpr, false);
        SetShown(costume3D, false);
        // Still null until the first 3D view, so SetShown receives a null node here for a viewer
        // that has stayed in 2D.
        SetShown(Camera3dCostumeGo, false);
        return;
    }

    SetCostumeKey(changedCostumeKey);
    if (const Tables::CostumeItem* row = Tables::CostumeItem::Get(changedCostumeKey)) customIcon->SetCostumeInfo(row);
    SetCostumeProfile(true);
}

void CostumeViewer::SetCostumeProfile(bool is2D) {
    SetShown(profileBasicSpr, false);
    SetShown(costume2DSpr, is2D);
    SetShown(costume3D, !is2D);
    SetShown(Camera3dCostumeGo, !is2D);
    profile2DBtn->SetInteractable(!is2D);
    profile3DBtn->SetInteractable(is2D);
    if (is2D) {
        costume2DSpr->SetSprite(ProfileCostumeImg);
    } else {
        ShowModel();
    }
}

void CostumeViewer::ShowModel() {
    if (!Camera3dCostumeGo) BuildCameraRig();
    Camera3dCostumeGo->SetLocalPosition(kRigPosition);
    // Runs at every switch to 3D, because the key may have changed while the picture was shown.
    costumeMaker->InstantiateCostume(std::to_string(costumeKey), costumeMaker->node);
    costumeMaker->InitCostume();
    costumeMaker->RemoveListener();
    costumeMaker->ChangeLayer();
}

}  // namespace vorlane
