#include "game/foundation/tables/RowStream.h"

#include <boost/json/basic_parser_impl.hpp>
#include <charconv>
#include <cmath>
#include <concepts>
#include <iterator>
#include <tuple>
#include <utility>

#include "base/Unicode.h"

namespace vorlane::Tables {

namespace {

template <class T>
concept WholeNumber = std::integral<T> && !std::same_as<T, bool>;
template <class T>
concept List = std::same_as<T, std::vector<typename T::value_type>>;

/// Stores a value that is exactly of the target's kind. A whole number also serves as a real.
template <class Target, class Value>
bool Assign(Target& target, Value value) {
    if constexpr (WholeNumber<Target> && WholeNumber<Value>) {
        target = static_cast<Target>(value);
        return std::in_range<Target>(value);
    } else if constexpr (std::floating_point<Target> && (WholeNumber<Value> || std::floating_point<Value>)) {
        target = static_cast<Target>(static_cast<double>(value));
        return std::isfinite(target);
    } else if constexpr (std::same_as<Target, SkippedText>) {
        return std::same_as<Value, std::string_view>;
    } else if constexpr ((std::same_as<Target, std::string> || std::same_as<Target, TableText>) &&
                         std::same_as<Value, std::string_view>) {
        // The parser leaves texts unchecked, so that the languages a load leaves out cost only their scan: a text
        // that a row holds must be UTF-8, as the general conversion requires.
        if (!IsValidUtf8(value)) return false;
        target = value;
        return true;
    } else if constexpr (std::same_as<Target, Value>) {
        target = value;
        return true;
    } else {
        return false;
    }
}

/// Turns the parser's events into rows. The member names are the library's.
class RowBuilder {
public:
    using Piece = boost::json::string_view;
    using Error = boost::json::error_code;
    using Open = std::unique_ptr<RowSink> (*)(std::string_view);

    static constexpr std::size_t max_object_size = SIZE_MAX;
    static constexpr std::size_t max_array_size = SIZE_MAX;
    static constexpr std::size_t max_key_size = SIZE_MAX;
    static constexpr std::size_t max_string_size = SIZE_MAX;

    explicit RowBuilder(Open open) : open(open) {}

    bool on_document_begin(Error&) { return true; }
    bool on_document_end(Error& error) { return Require(sink != nullptr, error); }
    bool on_comment_part(Piece, Error&) { return true; }
    bool on_comment(Piece, Error&) { return true; }

    bool on_object_begin(Error& error) {
        ++depth;
        return Require(depth == kDocument || (depth == kRows && !atName) || depth == kRow, error);
    }
    bool on_object_end(std::size_t, Error&) { return Leave(); }
    bool on_array_begin(Error& error) {
        return Require(++depth == kList && std::visit(BeginList{scratch}, field), error);
    }
    bool on_array_end(std::size_t, Error&) {
        std::visit(EndList{scratch}, field);
        return Leave();
    }

    bool on_key_part(Piece piece, std::size_t, Error&) { return Gather(piece); }
    bool on_key(Piece piece, std::size_t, Error& error) { return Require(Enter(Whole(piece)), error); }
    bool on_string_part(Piece piece, std::size_t, Error&) { return Gather(piece); }
    bool on_string(Piece piece, std::size_t, Error& error) {
        if (depth != kDocument) return Require(Store(Whole(piece)), error);
        if (atName) sink = open(Whole(piece));
        return Require(atName && sink, error);
    }

    /// Numbers come in parts only from text that is fed in parts, or cut short.
    bool on_number_part(Piece, Error& error) { return Require(false, error); }
    bool on_int64(std::int64_t value, Piece, Error& error) { return Require(Store(value), error); }
    bool on_uint64(std::uint64_t value, Piece, Error& error) { return Require(Store(value), error); }
    bool on_double(double value, Piece digits, Error& error) {
        // The library's own conversion can be off in the last digit.
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        return Require(Store(value), error);
    }
    bool on_bool(bool value, Error& error) { return Require(Store(value), error); }
    bool on_null(Error& error) { return Require(false, error); }

    std::unique_ptr<RowSink> sink;

private:
    /// How many containers are open.
    enum Depth { kDocument = 1, kRows, kRow, kList };

    /// A list is gathered here and then copied to its field at its exact size: growing the field itself would
    /// allocate several times, and leave spare room in every row.
    using Scratch =
        std::tuple<std::vector<int>, std::vector<std::int64_t>, std::vector<float>, std::vector<std::string>>;

    struct BeginList {
        Scratch& scratch;

        template <class Field>
        bool operator()(Field*) const {
            if constexpr (List<Field>) std::get<Field>(scratch).clear();
            return List<Field>;
        }
    };

    struct EndList {
        Scratch& scratch;

        template <class Field>
        void operator()(Field* target) const {
            if constexpr (List<Field>) {
                Field& items = std::get<Field>(scratch);
                target->assign(std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
                items.clear();
            }
        }
    };

    static bool Require(bool condition, Error& error) {
        if (!condition) error = boost::json::error::syntax;
        return condition;
    }

    bool Leave() {
        --depth;
        return true;
    }

    /// Takes a member's name: the document's own, a row's key or a field's.
    bool Enter(std::string_view key) {
        if (depth == kDocument) {
            atName = ++documentMembers == 1;
            return atName ? key == "name" : key == "value" && documentMembers == 2;
        }
        if (depth == kRows) {
            lastField = -1;
            return IsValidUtf8(key) && sink->BeginRow(key);
        }

        const int position = FieldPosition(key);
        if (position >= 0) field = sink->fields[position];
        lastField = position;
        return position >= 0;
    }

    /// The generator writes every row's fields in one order, so the field that followed the last one in the row
    /// before is tried first, and a search is needed only when the order changes.
    int FieldPosition(std::string_view key) {
        if (following.empty()) following.assign(sink->fieldNames.size() + 1, -1);
        int& guess = following.at(lastField + 1);
        if (guess < 0 || sink->fieldNames[guess] != key) guess = sink->fieldPositions.Find(key);
        return guess;
    }

    template <class Value>
    bool Store(Value value) {
        const auto store = [&]<class Field>(Field* target) {
            if constexpr (List<Field>) {
                return depth == kList && Assign(std::get<Field>(scratch).emplace_back(), value);
            } else {
                return Assign(*target, value);
            }
        };
        return depth >= kRow && std::visit(store, field);
    }

    /// Text with escapes in it comes in several pieces.
    bool Gather(Piece piece) {
        gathering.append(piece.data(), piece.size());
        return true;
    }

    /// The text that ends with this piece. It lasts until the next call.
    std::string_view Whole(Piece last) {
        if (gathering.empty()) return {last.data(), last.size()};
        Gather(last);
        gathered = std::exchange(gathering, {});
        return gathered;
    }

    Open open;
    int depth = 0;
    int documentMembers = 0;
    bool atName = false;
    FieldAddress field;
    Scratch scratch;
    /// For each field's position plus one, the position of the field that last came after it; -1 for none yet.
    std::vector<int> following;
    int lastField = -1;
    std::string gathering;
    std::string gathered;
};

}  // namespace

bool StreamRows(std::string_view text, std::unique_ptr<RowSink> (*open)(std::string_view name)) {
    // Most of the game's texts document is the languages that a load leaves out, and checking their bytes cost more
    // than reading them: the rows check the texts they keep (`Assign`) and their keys instead. A name or a field's
    // name that is not UTF-8 matches none that is known.
    boost::json::parse_options options;
    options.allow_invalid_utf8 = true;
    boost::json::basic_parser<RowBuilder> parser(options, open);
    boost::json::error_code failure;
    const std::size_t used = parser.write_some(/*more=*/false, text.data(), text.size(), failure);
    if (failure || used < text.size()) return false;

    parser.handler().sink->Install();
    return true;
}

}  // namespace vorlane::Tables
