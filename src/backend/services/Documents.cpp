/*
 * Keeps each document as JSON text in the store, beside index entries that sort by field value, so
 * that a query is a scan over one key range. Writes pass through Replace, which refuses bad input
 * before it touches the store, then sees to the index, the text and the list of changes. Between
 * Hold and Release the index may lag behind the texts: the first write of a document keeps what
 * the index holds for it, and Settle catches up. Find and Count therefore call Settle before they
 * read the index.
 */
#include "backend/services/Documents.h"

#include <algorithm>
#include <optional>
#include <set>

#include "backend/protocol/Refusal.h"
#include "backend/protocol/Values.h"
#include "backend/services/IndexValue.h"
#include "backend/store/Store.h"

namespace vorlane::backend {
namespace {

using Comparison = Query::Comparison;

// Measured on the dumped text; a document of exactly 1,048,576 bytes still passes.
constexpr size_t kMaxDocumentBytes = 1 << 20;
/// A query that has to look at more documents than this would hold up everybody else.
constexpr int kMaxExamined = 20'000;
// Sixteen documents of the largest size just fit; one byte more and the query is refused.
constexpr size_t kMaxExaminedBytes = 16 << 20;
/// Documents remembered parsed; beyond this all are forgotten, and the busy ones come back at their next read.
constexpr size_t kMaxRemembered = 4096;

/// The zero keeps a collection's documents apart from its subcollections.
std::string DocumentPrefix(const Path& collection) {
    return "document/" + collection.Text() + '\0';
}

// Needs a path of at least one key, since the last one is cut off as the id.
Path CollectionOf(const Path& document) {
    return document.First(document.Depth() - 1);
}

std::string DocumentKey(const Path& path) {
    return DocumentPrefix(CollectionOf(path)) + path.Keys().back();
}

/// An index entry's key is this, the field's encoded value and the id; its value is the id.
std::string IndexPrefix(const Path& collection, std::string_view field) {
    return "index/" + collection.Text() + '\0' + std::string(field) + '\0';
}

// A field that is absent has no entry, while one that holds null has the entry of null. So a
// filter for null finds documents that store a null, not those that lack the field.
std::optional<std::string> IndexedField(std::string_view id, const Json& fields, std::string_view field) {
    if (field == Query::kIdField) return IndexValue(id);
    return fields.Has(field) ? IndexValue(fields[field]) : std::nullopt;
}

/// The encoded values that pass a filter, each with anything appended.
KeyRange PassingValues(const Query::Filter& filter) {
    const std::optional<std::string> value = IndexValue(filter.value);
    if (!value) throw Refusal::Invalid("a filter compares with a list, a map or a long text");

    const KeyRange equal = KeyRange::WithPrefix(*value);
    // The first byte is the kind, so a comparison stays within one kind: "less than 5" begins at
    // the lowest number and leaves out nulls and booleans, though they sort before numbers.
    const KeyRange sameKind = KeyRange::WithPrefix(value->substr(0, 1));
    switch (filter.comparison) {
        case Comparison::Less: return {sameKind.from, equal.from};
        // The end of the equal range lies after the value with any id appended, so this takes in
        // every entry of the value itself, and Greater, which begins there, skips them all.
        case Comparison::LessOrEqual: return {sameKind.from, equal.to};
        case Comparison::Greater: return {equal.to, sameKind.to};
        case Comparison::GreaterOrEqual: return {equal.from, sameKind.to};
        case Comparison::Equal: break;
    }
    return equal;
}

// Compares the same encoded bytes as the index does, so a document checked here is judged as a
// scan of that field's index would judge it.
bool Passes(const Query::Filter& filter, std::string_view id, const Json& fields) {
    const KeyRange passing = PassingValues(filter);
    const std::optional<std::string> value = IndexedField(id, fields, filter.field);
    return value && *value >= passing.from && *value < passing.to;
}

/// The field whose index gives the answer its order.
std::string LeadingField(const Query& query) {
    if (!query.orderBy.empty()) return query.orderBy;
    // Without an explicit order a range filter leads, since its matches lie side by side in that
    // field's index; an equality leads only when there is no other kind. A document without an
    // indexable value in the leading field is not found at all.
    for (const Query::Filter& filter : query.filters) {
        if (filter.comparison != Comparison::Equal) return filter.field;
    }
    return query.filters.empty() ? Query::kIdField : query.filters.front().field;
}

/// The part of the leading field's index that its filters and the cursor leave.
KeyRange IndexRange(const Path& collection, const Query& query) {
    const std::string field = LeadingField(query);
    const std::string prefix = IndexPrefix(collection, field);
    KeyRange range = KeyRange::WithPrefix(prefix);

    for (const Query::Filter& filter : query.filters) {
        // Worked out before the field is compared, so that a value that cannot be indexed is
        // refused in a filter on any field, even when no document would be read.
        const KeyRange passing = PassingValues(filter);
        if (filter.field != field) continue;
        range.from = std::max(range.from, prefix + passing.from);
        range.to = std::min(range.to, prefix + passing.to);
    }

    if (const auto& cursor = query.startAfter) {
        const std::optional<std::string> value = IndexedField(cursor->id, cursor->fields, field);
        if (!value) throw Refusal::Invalid("\"startAfter\" lacks the field that gives the order");
        const std::string key = prefix + *value + cursor->id;
        if (query.descending) {
            // The end of a range is exclusive, so the cursor's own entry is left out.
            range.to = std::min(range.to, key);
        } else {
            // The key with a zero appended is the very next possible key, so the scan starts just
            // after the cursor's entry. The id in the key tells apart documents that share a
            // value.
            range.from = std::max(range.from, key + '\0');
        }
    }
    return range;
}

// A time is stored as an object too, but counts as a single value: a merge replaces it whole
// instead of mixing its members with others.
bool IsMap(const Json& value) {
    return value.IsObject() && !ReadTime(value);
}

// Goes deeper only where both sides are maps: {"a": {"x": 1}} merged with {"a": {"y": 2}} gives
// both x and y, while a list, or a map over a number, replaces what was there. A null is stored as
// null and does not remove the field.
void MergeInto(Json& target, const Json& changes) {
    for (const auto& [name, value] : changes.Members()) {
        Json& field = target.Slot(name);
        if (IsMap(field) && IsMap(value)) {
            MergeInto(field, value);
        } else {
            field = value;
        }
    }
}

}  // namespace

// The reference may point into `parsed`, so it holds only until that entry is replaced or erased,
// or the whole map is cleared by Remember.
const Json& Documents::Current(const std::string& key) const {
    static const Json kAbsent;
    std::optional<std::string> text = store.Get(key);
    if (!text) {
        parsed.erase(key);
        return kAbsent;
    }
    if (const auto found = parsed.find(key); found != parsed.end() && found->second.text == *text) {
        return found->second.fields;
    }
    Json fields = Json::Parse(*text).value();
    return Remember(key, std::move(*text), std::move(fields));
}

const Json& Documents::Remember(const std::string& key, std::string text, Json fields) const {
    // Replacing an entry that is already there does not make the map grow, so only a new key can
    // cause the clearing.
    if (parsed.size() >= kMaxRemembered && !parsed.contains(key)) parsed.clear();
    Parsed& entry = parsed[key];
    entry.text = std::move(text);
    entry.fields = std::move(fields);
    return entry.fields;
}

Json Documents::Get(const Path& path) const {
    return Current(DocumentKey(path));
}

void Documents::Set(const Path& path, const Json& fields) {
    Replace(path, Current(DocumentKey(path)), fields);
}

void Documents::Merge(const Path& path, const Json& fields) {
    const Json& old = Current(DocumentKey(path));
    // A copy, since `old` must stay as it was for Replace to find the index entries to remove. An
    // absent document starts as an empty map, so a merge can create one.
    Json merged = old.IsNull() ? Json::Object() : old;
    MergeInto(merged, fields);
    CheckValue(merged);
    Replace(path, old, std::move(merged));
}

// All refusals come before the first write, so refused fields leave the store, the index and the
// changes as they were. Deleting an absent document still notes its path as changed.
void Documents::Replace(const Path& path, const Json& old, Json fields) {
    std::string text;
    if (!fields.IsNull()) {
        if (!fields.IsObject()) throw Refusal::Invalid("a document is a map");
        for (const JsonMember& field : fields.Members()) Path::CheckKey(field.key);
        text = fields.Dump();
        if (text.size() > kMaxDocumentBytes) throw Refusal(ErrorCode::ResourceExhausted, "the document is too large");
    }

    const std::string key = DocumentKey(path);
    // While held, only the first write of a document is recorded. If a score goes from 1 to 2 to
    // 3, the index later moves straight from 1 to 3.
    if (!holding) {
        MoveIndex(path, old, fields);
    } else if (!waiting.contains(key)) {
        // The index holds the entries of the document as it is until now.
        stepChanges.emplace_back(key, std::nullopt);
        // This copies `old`, which may be the remembered entry that Remember overwrites below.
        waiting.emplace(key, Waiting{path, old});
    }
    if (fields.IsNull()) {
        store.Erase(key);
        parsed.erase(key);
        changes.push_back(path);
        return;
    }
    store.Put(key, text);
    // The old document is gone from here on: it may be the one remembered.
    Remember(key, std::move(text), std::move(fields));
    changes.push_back(path);
}

void Documents::MoveIndex(const Path& path, const Json& old, const Json& fields) const {
    // Only the index entries of the fields that changed move: the old ones go first, since two values that differ may
    // share one entry.
    const Path collection = CollectionOf(path);
    const std::string& id = path.Keys().back();
    const auto entryOf = [&](const Json& document, std::string_view field) -> std::optional<std::string> {
        const std::optional<std::string> value = IndexedField(id, document, field);
        if (!value) return std::nullopt;
        return IndexPrefix(collection, field) + *value + id;
    };
    const auto isKept = [](const Json& document, std::string_view field, const Json& value) {
        const Json* other = document.IsObject() ? document.Find(field) : nullptr;
        return other && *other == value;
    };
    if (old.IsObject()) {
        // The entry for the id depends on no field, so it goes only with the document and comes
        // only with a new one.
        if (fields.IsNull()) {
            if (const auto entry = entryOf(old, Query::kIdField)) store.Erase(*entry);
        }
        for (const JsonMember& field : old.Members()) {
            // When the document is deleted nothing counts as kept, so every field's entry goes.
            if (isKept(fields, field.key, field.value)) continue;
            if (const auto entry = entryOf(old, field.key)) store.Erase(*entry);
        }
    }
    if (fields.IsNull()) return;
    // The index holds no entry of a value that the document does not have, so the new ones are new to the store: one
    // that a later call of the batch moves on again is then never written.
    if (!old.IsObject()) {
        if (const auto entry = entryOf(fields, Query::kIdField)) store.PutNew(*entry, id);
    }
    for (const JsonMember& field : fields.Members()) {
        if (isKept(old, field.key, field.value)) continue;
        if (const auto entry = entryOf(fields, field.key)) store.PutNew(*entry, id);
    }
}

// Drops first, so that nothing left from an earlier transaction is settled in this one.
void Documents::Hold() {
    Drop();
    holding = true;
}

// From here on UndoStep can no longer take back what earlier steps did to `waiting`.
void Documents::Step() {
    stepChanges.clear();
}

// Goes backwards because a step may change one key twice. If a query settles an entry from an
// earlier step and a write then adds a new one, the undo erases the new one first and puts the
// earlier one back; forwards, the earlier one would be lost.
void Documents::UndoStep() {
    for (auto change = stepChanges.rbegin(); change != stepChanges.rend(); ++change) {
        if (change->second) {
            waiting.insert_or_assign(change->first, std::move(*change->second));
        } else {
            waiting.erase(change->first);
        }
    }
    stepChanges.clear();
}

void Documents::Release() {
    Settle();
    Drop();
}

void Documents::Drop() {
    holding = false;
    waiting.clear();
    stepChanges.clear();
}

// Outside a hold `waiting` is empty and this does nothing. The target is the document's current
// text, so all the writes since the entry was recorded count as one move.
void Documents::Settle() const {
    for (auto& [key, held] : waiting) {
        // Moved in the running step, which may yet fail: the store then takes the moves back, and this the entry.
        MoveIndex(held.path, held.indexed, Current(key));
        stepChanges.emplace_back(key, std::move(held));
    }
    waiting.clear();
}

// Gathers the ids first, so that the store is not written during its own scan. Each document goes
// through Set, which also removes its index entries and notes the change. Subcollections stay, as
// their keys lack this prefix.
void Documents::DeleteCollection(const Path& collection) {
    const std::string prefix = DocumentPrefix(collection);
    std::vector<std::string> ids;
    store.Scan(KeyRange::WithPrefix(prefix), Store::Direction::Forward, [&](std::string_view key, std::string_view) {
        ids.emplace_back(key.substr(prefix.size()));
        return true;
    });
    for (const std::string& id : ids) Set(collection / id, nullptr);
}

Json Documents::Find(const Path& collection, const Query& query) const {
    Settle();
    // Zero means no limit of the caller's own, and a larger one is cut to 1000 without an error.
    const int64_t limit = query.limit == 0 ? kMaxFound : std::min(query.limit, kMaxFound);
    Json found = Json::Array();
    Search(collection, query, [&](std::string_view id, Json fields) {
        found.Push(Json::Object({{"id", id}}));
        found.Items().back().Set("fields", std::move(fields));
        return std::cmp_less(found.Size(), limit);
    });
    return found;
}

int64_t Documents::Count(const Path& collection, const Query& query) const {
    Settle();
    const int64_t limit = query.limit == 0 ? INT64_MAX : query.limit;
    const std::string leading = LeadingField(query);
    // When every filter is on the leading field, the key range is the exact answer, so the entries
    // are counted without reading a document and the limits of Search do not apply. Having no
    // filters counts as such a case.
    if (std::ranges::all_of(query.filters, [&](const Query::Filter& filter) { return filter.field == leading; })) {
        return std::min(limit, store.Count(IndexRange(collection, query)));
    }

    int64_t count = 0;
    Search(collection, query, [&](std::string_view, const Json&) { return ++count < limit; });
    return count;
}

// The caller must have called Settle: each index entry is expected to lead to a document that
// exists.
void Documents::Search(const Path& collection, const Query& query,
                       const std::function<bool(std::string_view, Json)>& found) const {
    const auto direction = query.descending ? Store::Direction::Backward : Store::Direction::Forward;
    int examined = 0;
    size_t examinedBytes = 0;
    store.Scan(IndexRange(collection, query), direction, [&](std::string_view, std::string_view id) {
        const std::string text = store.Get(DocumentPrefix(collection).append(id)).value();
        examinedBytes += text.size();
        // Documents that fail the filters count too. Going over a limit refuses the whole query
        // instead of giving a partial answer.
        if (++examined > kMaxExamined || examinedBytes > kMaxExaminedBytes) {
            throw Refusal(ErrorCode::ResourceExhausted, "the query reads too much");
        }
        Json fields = Json::Parse(text).value();
        const auto passes = [&](const Query::Filter& filter) { return Passes(filter, id, fields); };
        // A document that does not match lets the scan go on; for a match, `found` decides.
        return !std::ranges::all_of(query.filters, passes) || found(id, std::move(fields));
    });
}

}  // namespace vorlane::backend
