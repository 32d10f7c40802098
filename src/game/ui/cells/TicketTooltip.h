#pragma once

#include "engine/Component.h"

namespace vorlane {

class Widget;

/// Makes a counter of a currency, ticket or material explain itself when it is tapped.
class TicketTooltip {
public:
    /// What Attach leaves on the widget's node.
    class TicketTooltipTag : public Component {
    public:
        void OnClick();

        int key = 0;
    };

    /// Attaching again only changes the key.
    static void Attach(Ref<Widget> w, int itemKey);
    /// Opens the description box of a key beside a widget.
    static void Show(int key, Ref<Widget> anchor);
};

}  // namespace vorlane
