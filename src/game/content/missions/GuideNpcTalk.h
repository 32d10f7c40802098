#pragma once

namespace vorlane {

/// The guide character's speech.
class GuideNpcTalk {
public:
    /// Closes an open speech, and tells whether there was one.
    static bool ConsumeBack();
};

}  // namespace vorlane
