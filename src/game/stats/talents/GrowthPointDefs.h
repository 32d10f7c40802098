#pragma once

#include <string>
#include <string_view>

namespace vorlane {

/// The talent trees and their nodes.
class GrowthPointDefs {
public:
    static std::string Text(std::string_view key, std::string_view korean);
};

}  // namespace vorlane
