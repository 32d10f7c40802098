#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/protocol/Path.h"
#include "base/Json.h"

namespace vorlane::backend {

/// What a device can ask for; docs/protocol.md gives the wire names and members.
enum class Operation {
    Hello,
    SignInAnonymously,
    SignIn,
    Link,
    Refresh,
    SignOut,
    DeleteUser,
    Read,
    Listen,
    Set,
    /// A new child under a key that the server makes from its time (`db.push`).
    Push,
    Update,
    Swap,
    GetDocument,
    ListenToDocument,
    SetDocument,
    MergeDocument,
    DeleteDocument,
    Find,
    Count,
    Unlisten,
    Call,
};

struct Write {
    Path path;
    Json value;
};

struct Credential {
    static constexpr size_t kMinNameBytes = 3;
    static constexpr size_t kMaxNameBytes = 64;
    static constexpr size_t kMinPasswordBytes = 8;
    static constexpr size_t kMaxPasswordBytes = 256;

    std::string provider;
    std::string name;  ///< In lower case.
    std::string password;
};

/// Selects documents of one collection.
struct Query {
    enum class Comparison { Equal, Less, LessOrEqual, Greater, GreaterOrEqual };
    /// Stands for the document's id where a field is named.
    static constexpr char kIdField[] = "$id";

    struct Filter {
        std::string field;
        Comparison comparison;
        Json value;
    };
    /// The last document of an earlier answer.
    struct Cursor {
        std::string id;
        Json fields;
    };

    std::vector<Filter> filters;
    std::string orderBy;
    bool descending = false;
    int64_t limit = 0;  ///< 0 for none.
    std::optional<Cursor> startAfter;
};

/// A message from a device, well-formed throughout. Each operation fills only the fields that it uses.
struct Request {
    Operation operation = Operation::Hello;
    std::string token;

    Path path;
    std::vector<Write> writes;  ///< None lies inside another.
    Json value;                 ///< A document's fields, a function's data, or what a swap expects to find.
    int64_t listener = 0;
    /// A listener of a node that is told only which of its children changed.
    bool childrenOnly = false;
    /// A hello's: the device reads a list of messages as those messages in turn.
    bool takesLists = false;
    Query query;
    std::string function;
    Credential credential;
    std::string refreshToken;
};

/// Throws a Refusal for anything malformed. `id` is set as soon as it is known, so that the error can be addressed.
Request DecodeRequest(std::string_view message, int64_t& id);

/// The id of a message that, read at a glance without decoding its values, writes a device's save (a `db.set`,
/// `db.update` or `db.swap` of a path under saves/<uid>/): what a busy server refuses before it spends more on it.
/// Nothing for any other message, or one that a glance cannot read, such as one with escapes in its names.
std::optional<int64_t> GlanceAtUpload(std::string_view message);

/// Throws a Refusal unless `path` has the form collection/id, any number of times.
void CheckDocumentPath(const Path& path);

}  // namespace vorlane::backend
