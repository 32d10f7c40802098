/*
 * Parses JSON text into a Json tree with Boost.JSON's event parser. Parse drives the parser, which
 * calls the handler for each key, scalar and container boundary; the handler puts each value
 * straight into its final place and keeps a stack of pointers to the open containers. Long tokens
 * may come in pieces, which collect in one shared buffer until the closing event uses and clears
 * it.
 */
#include <boost/json/basic_parser_impl.hpp>
#include <charconv>
#include <cmath>
#include <utility>

#include "base/Json.h"

namespace vorlane {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// Builds a Json from the library's parse events. The member names are the library's.
class DocumentBuilder {
public:
    using Piece = boost::json::string_view;
    using Error = boost::json::error_code;

    // The parser requires these limits of its handler. SIZE_MAX leaves sizes unbounded, so only
    // nesting is restricted, by Parse.
    static constexpr std::size_t max_object_size = SIZE_MAX;
    static constexpr std::size_t max_array_size = SIZE_MAX;
    static constexpr std::size_t max_key_size = SIZE_MAX;
    static constexpr std::size_t max_string_size = SIZE_MAX;

    Json TakeDocument() { return std::move(document); }

    bool on_document_begin(Error&) { return true; }
    bool on_document_end(Error&) { return true; }
    bool on_comment_part(Piece, Error&) { return true; }
    bool on_comment(Piece, Error&) { return true; }

    bool on_object_begin(Error&) { return Open(Json::Object()); }
    bool on_object_end(std::size_t, Error&) { return Close(); }
    bool on_array_begin(Error&) { return Open(Json::Array()); }
    bool on_array_end(std::size_t, Error&) { return Close(); }

    bool on_key_part(Piece piece, std::size_t, Error&) { return Gather(piece); }
    bool on_key(Piece piece, std::size_t, Error&) {
        Gather(piece);
        // A repeated key gets its existing slot back, so {"a":1,"b":2,"a":3} gives a = 3, still
        // ahead of b. The pointer is used by the very next value, before this object can gain
        // another member.
        nextMember = &open.back()->Slot(gathered);
        gathered.clear();
        return true;
    }

    bool on_string_part(Piece piece, std::size_t, Error&) { return Gather(piece); }
    bool on_string(Piece piece, std::size_t, Error&) {
        Gather(piece);
        return Scalar(gathered);
    }

    bool on_number_part(Piece piece, Error&) { return Gather(piece); }
    bool on_int64(std::int64_t value, Piece, Error&) { return Scalar(value); }
    bool on_uint64(std::uint64_t value, Piece, Error&) { return Scalar(value); }
    bool on_double(double value, Piece piece, Error& error) {
        // The library's own conversion can be off in the last digit, which would make saves drift.
        Gather(piece);
        // When the number is out of range, from_chars leaves `value` as the library computed it,
        // and the check below refuses an infinite one.
        std::from_chars(gathered.data(), gathered.data() + gathered.size(), value);
        if (std::isfinite(value)) return Scalar(value);
        error = boost::json::error::exponent_overflow;
        return false;
    }

    bool on_bool(bool value, Error&) { return Scalar(value); }
    bool on_null(Error&) { return Scalar(nullptr); }

private:
    Json& Place(Json value) {
        if (open.empty()) return document = std::move(value);
        if (open.back()->IsArray()) return open.back()->Push(std::move(value));
        return *nextMember = std::move(value);
    }

    bool Scalar(Json value) {
        Place(std::move(value));
        // Integers need this too: their pieces are gathered before the kind of number is known,
        // and would leak into the next key or text.
        gathered.clear();
        return true;
    }

    bool Open(Json container) {
        // Place must run while the parent is still last in `open`. It returns the stored
        // container, not the argument, so children land in the document.
        open.push_back(&Place(std::move(container)));
        return true;
    }

    bool Close() {
        open.pop_back();
        return true;
    }

    bool Gather(Piece piece) {
        gathered.append(piece.data(), piece.size());
        return true;
    }

    Json document;
    /// The containers being filled, innermost last. Only that one grows, so none of them moves.
    std::vector<Json*> open;
    Json* nextMember = nullptr;
    std::string gathered;
};

}  // namespace

std::optional<Json> Json::Parse(std::string_view text, std::string* error) {
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    boost::json::parse_options options;
    options.max_depth = kMaxDepth;
    boost::json::basic_parser<DocumentBuilder> parser(options);
    boost::json::error_code failure;
    // With `more` false, a document that breaks off is an error instead of a pause. An empty view
    // may hold a null pointer, hence the literal.
    const std::size_t used = parser.write_some(/*more=*/false, text.empty() ? "" : text.data(), text.size(), failure);
    // The parser stops after one complete value, so in `1 2` the second number is left as unread
    // bytes.
    if (!failure && used < text.size()) failure = boost::json::error::extra_data;
    if (!failure) return parser.handler().TakeDocument();

    if (error) *error = failure.message() + " at byte " + std::to_string(used);
    return std::nullopt;
}

}  // namespace vorlane
