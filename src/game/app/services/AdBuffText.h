#pragma once

#include <string>
#include "engine/Component.h"

namespace vorlane {

/// Fills the label on its node with a buff's text, for fixed numbers.
class AdBuffText : public Component {
public:
    std::string _key;
    int UpValue = 100;
    int Time = 10;

private:
    void OnStart() override;
};

}  // namespace vorlane
