#pragma once

#include "engine/Component.h"

namespace vorlane {

class ChoiceRow;
class Label;

/// The settings' row for the small window. It keeps itself up to date, and is empty where the feature is not offered.
class PipSettingSlot : public Component {
public:
    static void Create(Ref<Node> parent);

    void Refresh();
    void OnClickAutoOff();
    void OnClickAutoOn();
    void OnClickEnter();

private:
    void OnEnable() override { Refresh(); }

    Ref<ChoiceRow> Row;
    Ref<Label> EnterLabel;
};

}  // namespace vorlane
