#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace vorlane {

class Label;
class Sprite;

/// The inventory's help page about equipment: two columns, whose headings open sheets with the numbers in force.
/// The static operations act on the inventory's page, and do nothing while there is none.
class EquipHelpTab : public Component {
public:
    static constexpr const char* TAB = "HelpTabOffImg";
    static constexpr const char* PANEL = "EquipHelpPanel";
    static constexpr const char* SUB = "SubPanel";
    static constexpr const char* LINK_COMBINE = "combine";
    static constexpr const char* LINK_SMITHY = "smithy";
    static constexpr const char* LINK_IMMORTAL = "immortal";
    static constexpr const char* LINK_DUP = "dup";

    /// Builds the page, hidden, in front of everything that `inventory` holds so far.
    static void Create(Ref<Node> inventory);

    /// Opens the help if `toggle` is its side tab, and tells whether it was.
    static bool TryHandle(Ref<Node> toggle);
    static void Show();
    static void Close();
    static void OnClickLink(std::string_view id);
    static void CloseSub();
    /// The back key: closes the open sheet, else the open page, and tells whether there was either.
    static bool ConsumeBack();

    /// Makes a link of the heading between the first "■ " and its colon.
    static std::string LinkBullet(std::string text, std::string_view id);

private:
    // EquipHelpTabLayout.cpp
    void BuildLayout();
    /// Two columns side by side, or one above the other on an upright screen.
    void PlaceColumns();
    /// Upright, once the texts are set: the second column starts where the first one's text ends.
    void FollowFirstColumn();
    void OnScreenTurned();
    void OnClickClose() { Close(); }
    void OnClickCloseSub() { CloseSub(); }

    static inline Ref<EquipHelpTab> _panel;

    Ref<Node> page;
    Ref<Sprite> frame;
    Ref<Node> _sub;
    Ref<Label> _l1;
    Ref<Label> _l2;
    Ref<Label> _subLabel;
};

/// Put it on a button to have that open the help.
class EquipHelpButton : public Component {
public:
    void OnClick();
};

/// Makes the links of the label on its own node tappable: a link opens its sheet, a tap beside one closes the help.
class EquipHelpLinkLabel : public Component {
public:
    void OnClick();

private:
    Ref<Label> _label;
};

}  // namespace vorlane
