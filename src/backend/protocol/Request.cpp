/*
 * Turns the text of a message into a checked Request, or throws a Refusal. DecodeRequest parses
 * the JSON, then reads the id, the operation, the path and last the arguments, which build on the
 * path. Large values are moved out of the parsed message, so a member taken once must not be read
 * again. GlanceAtUpload works apart from this: it scans the raw text through Glance and answers
 * with an id or nothing.
 */
#include "backend/protocol/Request.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>

#include "backend/Endpoint.h"
#include "backend/protocol/Refusal.h"
#include "backend/protocol/Values.h"
#include "base/Strings.h"

namespace vorlane::backend {
namespace {

constexpr size_t kMaxWrites = 256;
constexpr size_t kMaxFilters = 8;
constexpr std::string_view kProviders[] = {"google", "apple"};

// The prefix of a word matters as well as its value: DecodePath asks every "db." and "doc." word
// for a path, and holds the "doc." ones to the depth of a document or a collection.
constexpr std::pair<std::string_view, Operation> kOperations[] = {
    {"hello", Operation::Hello},
    {"auth.anonymous", Operation::SignInAnonymously},
    {"auth.signIn", Operation::SignIn},
    {"auth.link", Operation::Link},
    {"auth.refresh", Operation::Refresh},
    {"auth.signOut", Operation::SignOut},
    {"auth.delete", Operation::DeleteUser},
    {"db.read", Operation::Read},
    {"db.listen", Operation::Listen},
    {"db.set", Operation::Set},
    {"db.push", Operation::Push},
    {"db.update", Operation::Update},
    {"db.swap", Operation::Swap},
    {"doc.get", Operation::GetDocument},
    {"doc.listen", Operation::ListenToDocument},
    {"doc.set", Operation::SetDocument},
    {"doc.merge", Operation::MergeDocument},
    {"doc.delete", Operation::DeleteDocument},
    {"doc.find", Operation::Find},
    {"doc.count", Operation::Count},
    {"unlisten", Operation::Unlisten},
    {"call", Operation::Call},
};

constexpr std::pair<std::string_view, Query::Comparison> kComparisons[] = {
    {"==", Query::Comparison::Equal},          {"<", Query::Comparison::Less},
    {"<=", Query::Comparison::LessOrEqual},    {">", Query::Comparison::Greater},
    {">=", Query::Comparison::GreaterOrEqual},
};

/// The member `name`, which must be of the given kind.
const Json& Required(const Json& object, const std::string& name, Json::Kind kind) {
    if (object[name].GetKind() != kind) throw Refusal::Invalid('"' + name + "\" is missing or of the wrong type");
    return object[name];
}

/// The same, but null when it is left out.
const Json& Optional(const Json& object, const std::string& name, Json::Kind kind) {
    return object[name].IsNull() ? object[name] : Required(object, name, kind);
}

const std::string& Text(const Json& object, const std::string& name) {
    return Required(object, name, Json::Kind::Text).AsText();
}

template <class Value, size_t Size>
Value Choice(const Json& object, const std::string& name, const std::pair<std::string_view, Value> (&choices)[Size]) {
    for (const auto& [word, value] : choices) {
        if (word == Text(object, name)) return value;
    }
    throw Refusal::Invalid("unknown \"" + name + '"');
}

/// Moves a member out of the message, so that a save is not copied.
Json Take(Json& message, const std::string& name) {
    Json* value = message.Find(name);
    // Absence is judged by the pointer and not by IsNull, so a member that holds null is not
    // reported as missing.
    if (!value) throw Refusal::Invalid('"' + name + "\" is missing");
    CheckValue(*value);
    return std::move(*value);
}

Json TakeMap(Json& message, const std::string& name) {
    Required(message, name, Json::Kind::Object);
    return Take(message, name);
}

std::vector<Write> DecodeUpdate(const Path& parent, Json children) {
    if (children.Size() > kMaxWrites) throw Refusal::Invalid("too many paths in one update");

    std::vector<Write> writes;
    std::vector<std::string> texts;
    for (const JsonMember& child : children.Members()) {
        const Path relative(child.key);
        if (relative.Depth() == 0) throw Refusal::Invalid("an update names no child");
        writes.push_back({parent.Below(relative), std::move(*children.Find(child.key))});
        texts.push_back(relative.Text());
    }

    // Once sorted, the texts that begin with a given text follow right after it, so comparing
    // neighbours is enough. The closing slash keeps whole keys apart: "a" and "a/b" become "a/"
    // and "a/b/" and are refused, while "a/b/" and "a/bc/" pass. "a" and "/a" give equal texts and
    // are refused too.
    std::ranges::sort(texts);
    const auto holds = [](const std::string& first, const std::string& second) { return second.starts_with(first); };
    if (std::ranges::adjacent_find(texts, holds) != texts.end()) {
        throw Refusal::Invalid("one path of the update lies inside another");
    }
    return writes;
}

Credential DecodeCredential(const Json& message) {
    // The name is trimmed and lowercased before its length is measured, so blanks around it do not
    // count; the password is kept as sent.
    Credential credential{Text(message, "provider"), ToLower(Trim(Text(message, "name"))), Text(message, "password")};
    if (std::ranges::count(kProviders, credential.provider) == 0) throw Refusal::Invalid("unknown_provider");
    if (credential.name.size() < Credential::kMinNameBytes || credential.name.size() > Credential::kMaxNameBytes) {
        throw Refusal::Invalid("invalid_name");
    }
    if (credential.password.size() < Credential::kMinPasswordBytes ||
        credential.password.size() > Credential::kMaxPasswordBytes) {
        throw Refusal::Invalid("invalid_password");
    }
    return credential;
}

std::string FieldName(const Json& object, const std::string& name) {
    const std::string& field = Text(object, name);
    if (field != Query::kIdField) Path::CheckKey(field);
    return field;
}

Query DecodeQuery(const Json& message) {
    // The whole message is checked at once, because the filter values and the fields of
    // "startAfter" are copied out below without passing through Take.
    CheckValue(message);
    Query query;

    const Json& filters = Optional(message, "filters", Json::Kind::Array);
    if (filters.Size() > kMaxFilters) throw Refusal::Invalid("too many filters");
    for (const Json& filter : filters.Items()) {
        query.filters.push_back({FieldName(filter, "field"), Choice(filter, "is", kComparisons), filter["value"]});
    }

    if (message.Has("orderBy")) query.orderBy = FieldName(message, "orderBy");
    query.descending = Optional(message, "descending", Json::Kind::Bool).AsBool();
    query.limit = Optional(message, "limit", Json::Kind::Int).AsInt64();
    if (query.limit < 0) throw Refusal::Invalid("\"limit\" is negative");

    if (const Json& after = Optional(message, "startAfter", Json::Kind::Object); !after.IsNull()) {
        query.startAfter = {Text(after, "id"), after["fields"]};
    }
    return query;
}

// Needs request.operation to be set. An operation outside "db." and "doc." keeps the default path,
// the root, and a "path" in its message is ignored.
void DecodePath(const Json& message, Request& request) {
    const std::string& name = Text(message, "op");
    if (!name.starts_with("db.") && !name.starts_with("doc.")) return;

    request.path = Path(Text(message, "path"));
    if (request.operation == Operation::Find || request.operation == Operation::Count) {
        // Collections and documents alternate, beginning with a collection: "users" (depth 1) and
        // "users/u1/notes" (3) name collections, "users/u1" (2) a document.
        if (request.path.Depth() % 2 == 0) throw Refusal::Invalid("the path names no collection");
    } else if (name.starts_with("doc.")) {
        CheckDocumentPath(request.path);
    }
}

void DecodeArguments(Json& message, Request& request) {
    switch (request.operation) {
        case Operation::Hello:
            if (message["protocol"].AsInt() != kProtocolVersion) {
                throw Refusal(ErrorCode::Unimplemented, "this server speaks another version of the protocol");
            }
            request.takesLists = Optional(message, "lists", Json::Kind::Bool).AsBool();
            break;
        case Operation::SignIn:
        case Operation::Link: request.credential = DecodeCredential(message); break;
        case Operation::Refresh:
        case Operation::SignOut: request.refreshToken = Text(message, "refreshToken"); break;
        case Operation::Listen:
            request.childrenOnly = Optional(message, "children", Json::Kind::Bool).AsBool();
            [[fallthrough]];
        case Operation::ListenToDocument:
        case Operation::Unlisten: request.listener = Required(message, "listener", Json::Kind::Int).AsInt64(); break;
        // A swap carries two values: the expected one goes to request.value, and the new one falls
        // through to become its single write.
        case Operation::Swap: request.value = Take(message, "expected"); [[fallthrough]];
        case Operation::Set:
        case Operation::Push: request.writes.push_back({request.path, Take(message, "value")}); break;
        case Operation::Update: request.writes = DecodeUpdate(request.path, TakeMap(message, "children")); break;
        case Operation::SetDocument:
        case Operation::MergeDocument: request.value = TakeMap(message, "fields"); break;
        case Operation::Find:
        case Operation::Count: request.query = DecodeQuery(message); break;
        case Operation::Call:
            request.function = Text(message, "name");
            request.value = TakeMap(message, "data");
            break;
        // These need nothing beyond what is already read. Naming them instead of a default lets a
        // compiler warn when an added Operation is not handled.
        case Operation::SignInAnonymously:
        case Operation::DeleteUser:
        case Operation::Read:
        case Operation::GetDocument:
        case Operation::DeleteDocument: break;
    }
}

}  // namespace

Request DecodeRequest(std::string_view text, int64_t& id) {
    if (text.size() > kMaxRequestBytes) throw Refusal(ErrorCode::ResourceExhausted, "the request is too large");
    Json message = ParseOrRefuse(text);
    // Set before the remaining checks, so that a caller who catches a Refusal from them knows
    // which request it belongs to. If the size, the parsing or the id itself fails, `id` keeps the
    // value the caller gave it.
    id = Required(message, "id", Json::Kind::Int).AsInt64();

    Request request;
    request.operation = Choice(message, "op", kOperations);
    request.token = Optional(message, "token", Json::Kind::Text).AsText();
    DecodePath(message, request);
    DecodeArguments(message, request);
    // The values are never longer than the message that carries them.
    if (text.size() > kMaxNodeBytes) {
        size_t written = 0;
        // The bound holds for the sum: two writes of 1.5 MB in one update are refused together,
        // even if each alone would pass.
        for (const Write& write : request.writes) written += write.value.Dump().size();
        if (written > kMaxNodeBytes) throw Refusal(ErrorCode::ResourceExhausted, "a write may hold at most 2 MB");
    }
    return request;
}

void CheckDocumentPath(const Path& path) {
    if (path.Depth() == 0 || path.Depth() % 2 != 0) throw Refusal::Invalid("the path names no document");
}

namespace {

/// Reads a JSON message's top level without decoding its values, for GlanceAtUpload.
class Glance {
public:
    explicit Glance(std::string_view text) : text(text) {}

    /// The top level's members, each as its name and its value's text; false where the text cannot be read so.
    bool Members(const std::function<void(std::string_view name, std::string_view value)>& each) {
        // `each` is called while the scan goes on, so members before a broken spot have been
        // reported even when the result is false; a caller must then drop what it gathered.
        Space();
        if (!Take('{')) return false;
        Space();
        if (Take('}')) return true;
        while (true) {
            Space();
            std::string_view name;
            if (!String(name)) return false;
            Space();
            if (!Take(':')) return false;
            Space();
            const size_t begin = at;
            if (!SkipValue(0)) return false;
            // SkipValue left `at` just behind the value, so the slice is raw JSON:
            // {"id":7,"op":"db.set"} reports 7 and then "db.set" with its quotes.
            each(name, text.substr(begin, at - begin));
            Space();
            if (Take('}')) return true;
            if (!Take(',')) return false;
        }
    }

private:
    // SkipValue calls itself for each level, so this bounds the stack that nested input can use. A
    // top-level value has depth 0.
    static constexpr int kMostDepth = 64;

    bool Take(char wanted) {
        if (at >= text.size() || text[at] != wanted) return false;
        ++at;
        return true;
    }

    void Space() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) ++at;
    }

    /// A string without escapes, as a name or a plain value is.
    bool String(std::string_view& found) {
        if (!Take('"')) return false;
        // Whichever comes first decides: a quote ends the string, a backslash makes the scan give
        // up, since a view could not show the unescaped text.
        const size_t end = text.find_first_of("\"\\", at);
        if (end == std::string_view::npos || text[end] != '"') return false;
        found = text.substr(at, end - at);
        at = end + 1;
        return true;
    }

    /// Any string, escapes and all, as the values are. A save's 50 KB text holds no quote, so each quote is found by
    /// memchr, and is the string's end where an even number of backslashes stands before it.
    bool SkipString() {
        if (!Take('"')) return false;
        while (true) {
            const void* found = std::memchr(text.data() + at, '"', text.size() - at);
            if (!found) return false;
            const size_t quote = static_cast<size_t>(static_cast<const char*>(found) - text.data());
            // In "a\"b" one backslash precedes the inner quote, so the search goes on behind it;
            // in "a\\" two precede the last quote and are an escaped backslash, so the string
            // ends. Counting stops at `at`, the start of the string or the place behind the last
            // escaped quote.
            size_t backslashes = 0;
            while (quote - backslashes > at && text[quote - backslashes - 1] == '\\') ++backslashes;
            at = quote + 1;
            if (backslashes % 2 == 0) return true;
        }
    }

    bool SkipValue(int depth) {
        if (at >= text.size() || depth > kMostDepth) return false;
        const char first = text[at];
        if (first == '"') return SkipString();
        if (first == '{' || first == '[') {
            const char last = first == '{' ? '}' : ']';
            ++at;
            Space();
            if (Take(last)) return true;
            while (true) {
                Space();
                if (first == '{') {
                    if (!SkipString()) return false;
                    Space();
                    if (!Take(':')) return false;
                    Space();
                }
                if (!SkipValue(depth + 1)) return false;
                Space();
                if (Take(last)) return true;
                // After a comma another element has to follow, so [1,] fails: the next SkipValue
                // meets the bracket with no value before it.
                if (!Take(',')) return false;
            }
        }
        // A number, true, false or null runs up to the next separator and is not validated. Inside
        // an object a separator must follow, so reaching the end of the text means a cut-off
        // message; an empty run means a missing value, as in {"a":,}.
        const size_t end = text.find_first_of(",}] \n\r\t", at);
        if (end == std::string_view::npos || end == at) return false;
        at = end;
        return true;
    }

    std::string_view text;
    size_t at = 0;
};

}  // namespace

// An id means only that the shape fits; whether the message has a valid "value", for one, is not
// looked at here.
std::optional<int64_t> GlanceAtUpload(std::string_view message) {
    std::optional<int64_t> id;
    std::string_view op;
    std::string_view path;
    bool readable = true;
    const bool read = Glance(message).Members([&](std::string_view name, std::string_view value) {
        const auto plain = [&](std::string_view& into) {
            if (value.size() < 2 || value.front() != '"' || value.back() != '"' ||
                value.find('\\') != std::string_view::npos) {
                readable = false;
                return;
            }
            into = value.substr(1, value.size() - 2);
        };
        if (name == "op") plain(op);
        if (name == "path") plain(path);
        if (name == "id") {
            int64_t number = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
            // from_chars stops at the first character that is no digit, so 1.5 ends at the point
            // and is refused; a number beyond int64_t gives an error. The id is still stored, but
            // `readable` discards it below.
            if (error != std::errc() || end != value.data() + value.size()) readable = false;
            id = number;
        }
    });
    if (!read || !readable || !id || (op != "db.set" && op != "db.update" && op != "db.swap")) return std::nullopt;
    // saves/<uid> and below, its keys as a path's are: none empty and none beginning with a dot or a dollar.
    while (path.starts_with('/')) path.remove_prefix(1);
    while (path.ends_with('/')) path.remove_suffix(1);
    if (!path.starts_with("saves/")) return std::nullopt;
    // 6 is the length of "saves/": "/saves/u1/slot/" has become "saves/u1/slot" and leaves
    // "u1/slot". A bare "saves/" lost its slash above and was already turned away.
    const std::string_view below = path.substr(6);
    if (below.empty() || below.front() == '.' || below.front() == '$' || below.front() == '/') return std::nullopt;
    return id;
}

}  // namespace vorlane::backend
