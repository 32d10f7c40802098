#pragma once

#include <string>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"

namespace vorlane {

class TextureWidget;

/// Gives the picture widget on its node the next of several pictures at each start, and crops it to cover the widget.
class TitleArtRotator : public Component {
public:
    /// The preference that holds the picture for the next start.
    static constexpr const char* KEY = "TitleArtIndex";

    /// @param pictures resource paths. With none, it only crops the picture that the widget has.
    explicit TitleArtRotator(std::vector<std::string> pictures = {}) : arts(std::move(pictures)) {}

    /// The picture that was chosen last in this run.
    static std::size_t LastIndex() { return lastIndex; }
    /// The largest centred part of a picture that has the widget's shape, in texture coordinates.
    static Rect CoverRect(Vec2 widgetSize, Vec2 pictureSize);

private:
    void OnCreate() override;
    void OnEnable() override { Fit(); }
    void OnLateFrame() override { Fit(); }
    void Fit();

    static inline std::size_t lastIndex = 0;
    static inline const bool kKept = RunState::Keep(lastIndex);

    std::vector<std::string> arts;
    Ref<TextureWidget> widget;
};

}  // namespace vorlane
