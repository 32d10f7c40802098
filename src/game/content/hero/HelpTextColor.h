#pragma once

#include <string>

namespace vorlane {

/// Colours the marks of a help text.
class HelpTextColor {
public:
    static std::string Apply(const std::string& text, bool allowLinks);
    static std::string Link(const std::string& id, const std::string& text);
};

}  // namespace vorlane
