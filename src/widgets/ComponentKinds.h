#pragma once

namespace vorlane {

class Component;

/// Which of the toolkit's classes a class of component derives from. Worked out once for each class: the walks up and
/// down the HUD and its drawing meet every component on their way, and a cast that fails walks all the bases of the
/// class and compares their names. A class's answer is the same in every run.
struct ComponentKinds {
    bool element = false;
    bool widget = false;
    bool area = false;
    bool button = false;
    bool panel = false;
};

const ComponentKinds& KindsOf(const Component& component);

}  // namespace vorlane
