#pragma once

#include <string>
#include <string_view>

namespace vorlane {

namespace Tables {
struct Collection_Combination;
}

/// The names and stories of memories and truths that the table leaves without texts of their own: names made from the
/// kinds and grades of their members and numbered within their tab, and a story that fits them all.
class CollectionAutoName {
public:
    static std::string Name(const Tables::Collection_Combination* row);
    static std::string Story(const Tables::Collection_Combination* row);
    static void Invalidate();
    static void Build();
    /// The grade and kind of the members, as "Epic Mercenary Ring".
    static std::string Body(const Tables::Collection_Combination& row);
    static std::string Kind(int key, int& grade);
    static int Lang();
    static bool Has(std::string_view key);
    static std::string T(std::string_view key);
};

}  // namespace vorlane
