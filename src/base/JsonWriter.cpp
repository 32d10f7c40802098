/*
 * Turns a Json value into text, compact or indented, by walking it recursively and appending to
 * one string. Containers call back into Value for each item or member. Strings go through
 * AppendJsonText, which copies plain runs whole and handles the characters between them one by
 * one.
 */
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "base/Encoding.h"
#include "base/Json.h"
#include "base/Unicode.h"

namespace vorlane {
namespace {

// Reals of a size between these are written with no exponent.
constexpr double kSmallestPlain = 1e-12;
constexpr double kLargestPlain = 1e21;
constexpr std::size_t kIndentWidth = 2;

// Bytes from 0x80 on count too, though valid UTF-8 needs no escape in JSON: they have to be
// decoded for malformed ones to be noticed.
bool NeedsCare(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value < 0x20 || value >= 0x80 || byte == '"' || byte == '\\';
}

/// Where the first byte from `offset` on that needs care lies, or the end. A block at a time while none of its bytes
/// does, as in a long text of plain characters, a save's say.
std::size_t PlainRunEnd(std::string_view text, std::size_t offset) {
    constexpr std::size_t kBlock = 32;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (; offset + kBlock <= text.size(); offset += kBlock) {
        // Bytes wide, so that the compiler tests a whole block in a few instructions.
        uint8_t careful = 0;
        for (std::size_t index = 0; index < kBlock; ++index) {
            const uint8_t byte = bytes[offset + index];
            careful |= static_cast<uint8_t>(static_cast<uint8_t>(byte < 0x20) | static_cast<uint8_t>(byte >= 0x80) |
                                            static_cast<uint8_t>(byte == '"') | static_cast<uint8_t>(byte == '\\'));
        }
        // The search below finds the exact byte within this block, and also covers a tail shorter
        // than a block.
        if (careful != 0) break;
    }
    return std::find_if(text.begin() + static_cast<std::ptrdiff_t>(offset), text.end(), NeedsCare) - text.begin();
}

void Character(std::string& out, char32_t codePoint) {
    switch (codePoint) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (codePoint < 0x20) {
                out += "\\u00" + HexEncode(std::string(1, static_cast<char>(codePoint)));
            } else {
                AppendUtf8(out, codePoint);
            }
    }
}

}  // namespace

void AppendJsonText(std::string& out, std::string_view text) {
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    for (std::size_t offset = 0; offset < text.size();) {
        const std::size_t runEnd = PlainRunEnd(text, offset);
        out.append(text, offset, runEnd - offset);
        offset = runEnd;
        // Decoding mends a malformed byte, which would otherwise make the whole document unreadable.
        if (offset < text.size()) Character(out, NextCodePoint(text, offset));
    }
    out += '"';
}

namespace {

class JsonWriter {
public:
    explicit JsonWriter(bool pretty) : pretty(pretty) {}

    // Callable on an expiring writer alone, since it moves the buffer out.
    std::string Write(const Json& json) && {
        Value(json);
        return std::move(out);
    }

private:
    void Value(const Json& json) {
        switch (json.GetKind()) {
            case Json::Kind::Null: out += "null"; break;
            case Json::Kind::Bool: out += json.AsBool() ? "true" : "false"; break;
            case Json::Kind::Int: out += std::to_string(json.AsInt64()); break;
            case Json::Kind::UInt: out += std::to_string(json.AsUInt64()); break;
            case Json::Kind::Double: Real(json.AsDouble()); break;
            case Json::Kind::Text: Text(json.AsText()); break;
            case Json::Kind::Array: Container('[', json.Items(), ']'); break;
            case Json::Kind::Object: Container('{', json.Members(), '}'); break;
        }
    }

    // This overload lets Container write arrays and objects with the same loop.
    void Value(const JsonMember& member) {
        Text(member.key);
        out += pretty ? ": " : ":";
        Value(member.value);
    }

    template <class Entry>
    void Container(char opening, std::span<const Entry> entries, char closing) {
        out += opening;
        ++depth;
        for (const Entry& entry : entries) {
            // Entries lie side by side in the span, so the address alone tells the first one,
            // which takes no comma.
            if (&entry != entries.data()) out += ',';
            NewLine();
            Value(entry);
        }
        --depth;
        // The depth has already dropped, so the closing bracket lines up with the line that opened
        // it. An empty container stays [] or {}.
        if (!entries.empty()) NewLine();
        out += closing;
    }

    void NewLine() {
        if (pretty) out.append("\n").append(depth * kIndentWidth, ' ');
    }

    void Real(double value) {
        if (!std::isfinite(value)) {
            out += "null";
            return;
        }
        // Zero is named apart because it lies below the smallest plain size. The longest fixed
        // text, for a value near -1e-12, has a sign, "0.", eleven zeros and seventeen digits: 31
        // characters, which fit the buffer.
        const bool plain = value == 0 || (std::abs(value) >= kSmallestPlain && std::abs(value) < kLargestPlain);
        const auto notation = plain ? std::chars_format::fixed : std::chars_format::scientific;
        char buffer[64];
        const std::string_view text(buffer, std::to_chars(std::begin(buffer), std::end(buffer), value, notation).ptr);
        out += text;
        // Keeps a whole-valued real from looking like an integer: 5 is written as 5.0, while 1e+21
        // has its exponent already.
        if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
    }

    void Text(std::string_view text) { AppendJsonText(out, text); }

    bool pretty;
    std::size_t depth = 0;
    std::string out;
};

}  // namespace

std::string Json::Dump() const {
    return JsonWriter(/*pretty=*/false).Write(*this);
}

std::string Json::DumpPretty() const {
    return JsonWriter(/*pretty=*/true).Write(*this);
}

}  // namespace vorlane
