#pragma once

#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace vorlane {

class Label;

/// The reforge stone's time limit: the stones left when the reforge window ends are taken away.
class ReforgeStoneExpiry {
public:
    static constexpr int STONE_KEY = 2503;
    static constexpr float CHECK_SEC = 5;

    /// Runs the check at most every CHECK_SEC seconds.
    static void Tick();
    /// Takes the stones once the window has ended, and says so. Gives how many it took.
    static int Check();
    /// The coloured line of the time left; none without an end or after it.
    static std::optional<std::string> RemainText();
    /// Adds a running countdown to the label for the stone, and ends it for any other material.
    static void BindRemainLabel(Ref<Label> label, int materialKey);
};

/// Keeps the countdown under a label's text, until another view writes the label.
class RemainLabel : public Component {
public:
    void Begin(Ref<Label> label);

private:
    void OnFrame() override;
    void Refresh(bool first);

    Ref<Label> _lb;
    std::string _base;
    std::string _last;
    double _next = 0;
};

}  // namespace vorlane
