#pragma once

#include <string>

#include "engine/Component.h"

namespace vorlane {

class Sprite;

/// Keeps the HUD's portrait and its border in step with the picture that the player has chosen.
class HudProfileImage : public Component {
public:
    static constexpr double POLL_SEC = 0.5;
    /// The wait after a picture that does not exist.
    static constexpr double ATLAS_RETRY_SEC = 5;
    static constexpr float BORDER_W_RATIO = 1.137255f;
    static constexpr float BORDER_H_RATIO = 1.1359223f;

    /// Adds the one instance to the HUD.
    static void Ensure();

private:
    void OnFrame() override;
    void Tick();
    bool FindPortrait();
    bool Apply(const std::string& img, const std::string& side);
    void ShowBorder(const std::string& side);

    static inline Ref<HudProfileImage> _inst;

    Ref<Sprite> _icon;
    Ref<Sprite> _border;
    std::string _origSprite;  ///< Shown while no picture is chosen.
    std::string _lastImg;
    std::string _lastSide;
    double _next = 0;  ///< This and the next are in unscaled time.
    double _retryAt = 0;
};

}  // namespace vorlane
