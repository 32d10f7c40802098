#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

class Label;
class Texture;
class TextureWidget;

/// Tells the story in five pages that type themselves out and that the player taps through.
class UITitleSynopsis : public Component {
public:
    static constexpr int kPageCount = 5;

    /// Makes one that starts at once, and removes itself at its end.
    static Ref<UITitleSynopsis> Create(Ref<Node> parent);

    // The story, which the prologue tells too. Pages count from 0.
    static std::string TextOf(int page);
    static std::shared_ptr<Texture> PictureOf(int page);
    /// An empty caption on a dark band along the bottom of the screen.
    static Ref<Label> BuildCaption(Ref<Node> parent);

    /// Completes the page that is being typed, or else moves on.
    void OnClickScreen();

    bool endPlaying = false;  ///< The player has dismissed the last page.

private:
    void OnStart() override;
    void OnFrame() override;
    Routine Typewriter();
    bool PagesRemain() const { return currentIndex < kPageCount; }

    std::vector<std::string> SynopsisStringList;
    int currentIndex = 0;
    bool isSkipping = false;  ///< A tap has completed a page, and the next is pending.
    float waitTime = 0;
    RoutineHandle typing;

    Ref<TextureWidget> SynopsisImg;
    Ref<Label> SynopsisTxt;
};

}  // namespace vorlane
