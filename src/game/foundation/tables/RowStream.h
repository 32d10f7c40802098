#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/foundation/tables/Table.h"
#include "game/foundation/tables/TableText.h"

namespace vorlane::Tables {

/// A text field that a sink leaves out of its rows: it takes a text, as the field would, and keeps nothing.
struct SkippedText {};

/// One field of a row, of any type that rows use.
using FieldAddress = std::variant<bool*, int*, std::uint32_t*, std::int64_t*, std::uint64_t*, float*, double*,
                                  std::string*, TableText*, std::vector<int>*, std::vector<std::int64_t>*,
                                  std::vector<float>*, std::vector<std::string>*, SkippedText*>;

/// Collects the rows of one table, whatever its row class.
class RowSink {
public:
    virtual ~RowSink() = default;

    /// Adds a blank row and points `fields` at it. False for a key of the wrong kind.
    virtual bool BeginRow(std::string_view key) = 0;
    /// Makes the collected rows the table's content.
    virtual void Install() = 0;

    /// Each field's position in `fields`, by name, and the names in that order.
    KeyIndex fieldPositions;
    std::vector<std::string_view> fieldNames;
    std::vector<FieldAddress> fields;
};

/// Reads a table document straight into its rows. Building no tree of values in between makes this several times
/// faster than the general conversion, but it takes only what the table generator writes: the name ahead of the rows,
/// and known fields that hold exactly their own kind. For anything else it installs nothing and returns false, as it
/// does for a text that a row would keep, or a row's key, that is not UTF-8; a text that the sink leaves out is not
/// checked.
/// @param open gives the sink for a table's name, or null.
bool StreamRows(std::string_view text, std::unique_ptr<RowSink> (*open)(std::string_view name));

}  // namespace vorlane::Tables
