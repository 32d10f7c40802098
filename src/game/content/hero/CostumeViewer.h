#pragma once

#include <string>

#include "engine/Component.h"

namespace vorlane {

class Button;
class CostumeMaker;
class ItemSlot;
class Sprite;
class TextureWidget;

/// Shows a hero's look: the basic picture, or a costume as its picture or as its model.
class CostumeViewer : public Component {
public:
    /// The figure is 208 units high, with the costume's cell on its left and the view buttons on its right.
    static Ref<CostumeViewer> Create(Ref<Node> parent, Vec2 position);

    int CostumeKey() const { return costumeKey; }
    /// A key without a row changes nothing.
    void SetCostumeKey(int key);

    /// A costume always starts in 2D. @param changedCostumeKey 0 for the basic look.
    void SetCostumeInfo(int changedCostumeKey);
    void SetCostumeProfile(bool is2D);
    void OnClick2DProfile() { SetCostumeProfile(true); }
    void OnClick3DProfile() { SetCostumeProfile(false); }

    std::string ProfileCostumeImg;  ///< The sprite of the 2D view.
    Ref<Sprite> profileBasicSpr, costume2DSpr;
    Ref<TextureWidget> costume3D;
    Ref<Node> backImgGo, customIconGo, viewBtnsObj;
    Ref<ItemSlot> customIcon;
    Ref<Button> profile2DBtn, profile3DBtn;
    Ref<Node> Camera3dCostumeGo;  ///< Holds the camera and the model. Both it and the maker wait for the first 3D view.
    Ref<CostumeMaker> costumeMaker;

private:
    void BuildCameraRig();
    void ShowModel();

    int costumeKey = 0;
};

}  // namespace vorlane
