#pragma once

#include "engine/Component.h"

namespace vorlane {

class Panel;

/// Keeps the panel on its node drawn above the panel around it.
class ChildPanelSortSync : public Component {
private:
    void OnLateFrame() override;

    Ref<Panel> _me;
    Ref<Panel> _parent;
};

}  // namespace vorlane
