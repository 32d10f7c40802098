#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/render/Color.h"

namespace vorlane {

class Label;
class Sprite;
namespace Tables {
struct BuffData;
}  // namespace Tables

/// One row of the enchant page's option list: an option's name and range, marked when it is the picked one.
class EnchantListSlot : public Component {
public:
    /// Shows an option row.
    void SetEnchantInfo(const Tables::BuffData* buff);
    /// Shows the row as picked, with the mark and a warm ground, or plain.
    void RefreshPick();
    /// A tap on the row hands its option to the page.
    void OnClick();

    Ref<Label> enchantInfoTxt;
    int index = 1;
    const Tables::BuffData* buffTb = nullptr;
    /// The text without the pick's mark.
    std::string baseText;
    Ref<Sprite> bg;
    /// The ground's own colour, once it is known.
    Color bgColor = Color::White;
    bool bgColorKept = false;
};

}  // namespace vorlane
