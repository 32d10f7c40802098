#include <libpq-fe.h>

#include <cstring>
#include <optional>
#include <set>
#include <stdexcept>
#include <utility>

#include "backend/store/PostgresStore.h"
#include "backend/store/PostgresValues.h"
#include "base/Encoding.h"

// The store's transactions and their nested steps, and the writes that they hold back to send together.

namespace vorlane::backend::postgres {

void PostgresStore::Erase(const KeyRange& range) {
    // NoteStored below leaves the map as it is, so these stay where they are until the entries are reset.
    KeyList& erased = erasing;
    erased.clear();
    erasingPlaces.clear();
    const bool isWithinRead = depth > 0 && IsWithinReadRange(range);
    if (isWithinRead) {
        // The transaction sees every entry of the range as it read them: the known entries among those are found by
        // their keys, without a walk down the tree of every key known. One that the store knows there and the
        // transaction does not see is gone from the database since, and checked there before it is of use, as every
        // known entry is.
        for (auto entry = read.lower_bound(range.from); entry != read.end() && entry->first < range.to; ++entry) {
            if (IsStaging()) NoteStored(entry->first, true);
            if (const auto found = known.find(entry->first); found != known.end()) {
                erased.push_back(found->first);
                erasingPlaces.push_back(found);
            }
        }
    } else {
        for (auto entry = known.lower_bound(range.from); entry != known.end() && entry->first < range.to; ++entry) {
            erased.push_back(entry->first);
            erasingPlaces.push_back(entry);
        }
    }
    if (depth > 0) {
        // Each becomes an entry known to be absent where it stands: taken out of the map and put back, every
        // upload's keys cost the map's tree a walk, a node and its key's copy.
        for (const auto entry : erasingPlaces) {
            knownBytes -= static_cast<int64_t>(entry->second.Size());
            entry->second = Known{};
        }
    } else {
        for (const std::string& key : erased) Forget(key);
    }
    knownRanges.Forget(range);
    // Only the ranges that the transaction ahead read are remembered once it got through.
    if (runsBehind && ahead && !ahead->told && ahead->readRanges.MayOverlap(range)) erasedBehind.push_back(range);
    if (!IsStaging()) {
        if (depth > 0) EraseRead(range);
        Send(InPart(kEraseRange, PartOf(range)), {range.from, range.to});
    } else if (isWithinRead) {
        // The transaction sees every entry of the range, and no entry that another adds later: erasing those it
        // sees is the same, and lets an entry that is written again change in place.
        const auto begin = read.lower_bound(range.from);
        const auto end = read.lower_bound(range.to);
        for (auto entry = begin; entry != end; ++entry) staged.back().Write(entry->first, nullptr);
        EraseRead(range);
    } else {
        EraseRead(range);
        staged.back().EraseRange(range);
    }
    SendStagedIfLarge();
    if (depth > 0) {
        for (const std::string& key : erased) Vouch(key);
    }
}

void PostgresStore::TransactOnSnapshot(const std::function<void()>& work) {
    if (depth > 0) throw std::logic_error("store: a transaction on its snapshot cannot be a step of another");
    onSnapshotNext = true;
    Transact(work);
}

void PostgresStore::Transact(const std::function<void()>& work) {
    const bool outermost = depth == 0;
    const bool onSnapshot = outermost && std::exchange(onSnapshotNext, false);
    if (outermost) {
        Reconnect();
        if (PQenterPipelineMode(connection.get()) != 1) ThrowFailure(connection.get(), nullptr);
        doomed.reset();
        behindFailed = false;
        runsBehind = ahead && !ahead->told;
        stepsApart = std::exchange(stepsApartNext, false);
    } else if (doomed) {
        ThrowDoomed();
    }
    steps.push_back(++lastStep);
    if (outermost) {
        staged.clear();
        OpenLevel();
        changedRange.reset();
        Queue(nullptr, onSnapshot ? kBeginOnSnapshot : kBegin, {});
        owners.back() = steps.back();
    } else {
        OpenLevel();
        // A step's writes wait with the transaction's, and the step needs a savepoint only once they must reach
        // the database before it ends; but see stepsApart.
        if (!IsStaging()) OpenSavepoint(staged.size() - 1);
    }
    marks.push_back(touched.size());
    ++depth;
    try {
        work();
        if (outermost) {
            // What a commit that went ahead read whole is remembered once its outcome is read.
            if (!Commit()) RememberRead();
            rangesUsed.clear();
            writtenVersions.clear();
            versionsSure = true;
            touched.clear();
            vouched.clear();
            ForgetRead();
            KeepLevel(std::move(staged.front()));
            staged.clear();
            stored.clear();
        } else {
            // Its outcome is read with the next read or the commit, which saves a round trip a step; but
            // see stepsApart.
            if (staged.back().savepointed) Queue(nullptr, "RELEASE work", {});
            if (stepsApart) Flush();
            Staged ended = std::move(staged.back());
            staged.pop_back();
            staged.back().Take(ended);
            KeepLevel(std::move(ended));
        }
        marks.pop_back();
        steps.pop_back();
        --depth;
    } catch (const StoreConflict&) {
        --depth;
        // Undone behind another of this store's transactions, it met no other process's.
        Undo(outermost, !behindFailed);
        throw;
    } catch (...) {
        --depth;
        Undo(outermost);
        throw;
    }
}

void PostgresStore::OpenLevel() {
    if (spareLevels.empty()) {
        staged.emplace_back();
        return;
    }
    staged.push_back(std::move(spareLevels.back()));
    spareLevels.pop_back();
    staged.back().Clear();
}

void PostgresStore::KeepLevel(Staged&& level) {
    // As deep as the steps usually go: a batch and its requests.
    if (spareLevels.size() < 4) spareLevels.push_back(std::move(level));
}

bool PostgresStore::Commit() {
    if (doomed) ThrowDoomed();
    SendStaged();
    if (commitsAhead) {
        // It commits only on what the database took of the transaction ahead of it.
        ReadAhead();
        if (!connection) throw std::runtime_error("store: the database is unreachable: the connection broke");
        ThrowIfBehindFailed();
        Queue(nullptr, "COMMIT", {});
        if (PQpipelineSync(connection.get()) != 1) {
            connection.reset();
            throw std::runtime_error("store: the database is unreachable: the connection broke amid a transaction");
        }
        // The one before it was told, and left its containers empty: they change places with the running
        // transaction's, whose room the next transaction then fills without growing it again, and nothing large is
        // freed at each commit.
        if (!ahead) ahead.emplace(Ahead{});
        Ahead& going = *ahead;
        going.step = steps.back();
        going.session = session;
        going.versionsSure = versionsSure;
        going.told = false;
        going.failure = nullptr;
        std::swap(going.owners, owners);
        std::swap(going.rangeChecks, rangeChecks);
        std::swap(going.touched, touched);
        std::swap(going.rangesUsed, rangesUsed);
        std::swap(going.readRanges, readRanges);
        std::swap(going.read, read);
        std::swap(going.readVersions, readVersions);
        std::swap(going.writtenVersions, writtenVersions);
        owners.clear();
        rangeChecks.clear();
        queued = 0;
        queuedBytes = 0;
        return true;
    }
    Queue(nullptr, "COMMIT", {});
    const Result result = Flush();
    LeavePipeline();
    // A failed statement that nobody rolled back makes COMMIT a silent ROLLBACK.
    if (!result || std::strcmp(PQcmdStatus(result.get()), "COMMIT") != 0) {
        throw std::runtime_error("store: the transaction was undone");
    }
    if (syncs) syncs->Committed(session);
    return false;
}

void PostgresStore::ThrowDoomed() const {
    if (behindFailed) throw StoreBehindFailed(*doomed);
    throw StoreConflict(*doomed);
}

void PostgresStore::Undo(bool outermost, bool conflict) noexcept {
    // What the undone work read and wrote is read from the database again.
    stored.clear();
    if (outermost) {
        knownRanges.Undone(rangesUsed, conflict ? changedRange : std::nullopt);
        rangesUsed.clear();
        changedRange.reset();
        writtenVersions.clear();
        versionsSure = true;
    } else {
        versionsSure = false;
    }
    ForgetTouched(marks.back());
    ForgetRead();
    marks.pop_back();
    if (!outermost) {
        // What it held back is dropped; what it sent is undone behind what waits in the pipeline, read with the
        // next read or the commit. Where a statement before it failed, the database skips it and the failure
        // dooms the transaction when it is read, which no undoing of this step could mend.
        const bool savepointed = staged.back().savepointed;
        staged.pop_back();
        try {
            if (savepointed && !doomed) {
                Queue(nullptr, "ROLLBACK TO work", {});
                Queue(nullptr, "RELEASE work", {});
            }
        } catch (const std::exception&) {
            // The connection is broken, and COMMIT fails.
        }
        steps.pop_back();
        return;
    }
    staged.clear();
    // What waits is read first: a failure among it would make the database skip the rollback.
    doomed.reset();
    try {
        Flush();
    } catch (const std::exception&) {
        // Undone below.
    }
    steps.pop_back();
    doomed.reset();
    try {
        Queue(nullptr, "ROLLBACK", {});
        Flush();
    } catch (const std::exception&) {
        // The connection is broken; the next outermost transaction makes a new one, and COMMIT fails meanwhile.
    }
    LeavePipeline();
}

void PostgresStore::LeavePipeline() noexcept {
    if (connection && PQpipelineStatus(connection.get()) != PQ_PIPELINE_OFF &&
        PQexitPipelineMode(connection.get()) != 1) {
        connection.reset();
    }
}

void PostgresStore::NoteStored(std::string_view key, bool isInReadRange) {
    if (!IsStaging() || stored.contains(key)) return;
    if (std::ranges::any_of(staged, [&](const Staged& level) { return level.Holds(key); })) return;
    const auto remembered = known.find(key);
    const bool isVouched = remembered != known.end() && vouched.contains(remembered->first);
    std::optional<Known> now;
    if (isInReadRange) {
        now.emplace();
        if (const auto found = read.find(key); found != read.end()) now->value = found->second;
    } else if (isVouched) {
        now.emplace(remembered->second);
    }
    if (!now) return;
    // The row's place, where the transaction has checked it, is still the entry's if the write is left out.
    if (isVouched && SameValue(remembered->second.value, now->value)) now->place = remembered->second.place;
    stored.try_emplace(key, std::move(*now));
}

bool PostgresStore::IsOnlyWriteOf(size_t level, const std::string& key) const {
    for (size_t other = 0; other < staged.size(); ++other) {
        const Staged& writes = staged[other];
        if (other != level && writes.entries.contains(key)) return false;
        if (std::ranges::any_of(writes.ranges,
                                [&](const KeyRange& erased) { return erased.from <= key && key < erased.to; })) {
            return false;
        }
    }
    return true;
}

const PostgresStore::ReadForm* PostgresStore::LaidBefore(size_t level, const std::string& key) const {
    const auto found = stored.find(key);
    if (found == stored.end() || !found->second.value) return nullptr;
    // The value that the transaction sees there is the very one that it read: a write of the key since would have
    // made another.
    const auto form = readForms.find(found->second.value.get());
    if (form == readForms.end() || !IsOnlyWriteOf(level, key)) return nullptr;
    return &form->second;
}

bool PostgresStore::AddChangedPieces(const std::string& key, std::string_view text, const ReadForm& form) {
    const std::string_view now = StoredForm(text, packing);
    const size_t pieces = PiecesOf(now.size());
    // A value that this store wrote is in the table as its stored form, a function of the text alone: where the two
    // texts tell where their forms differ, only the pieces there change.
    std::optional<std::pair<size_t, size_t>> changed;
    if (form.written) {
        changed = PackedDifference(*form.value, text, now, kMostComparedBytes);
        if (!changed) return false;
    } else if (pieces != PiecesOf(form.stored.size())) {
        return false;
    }
    for (size_t piece = 0; piece < pieces; ++piece) {
        const size_t from = piece * kPieceBytes;
        const std::string_view bytes = now.substr(from, kPieceBytes);
        // Piece 0 always, where any other writer of the entry meets this one.
        if (piece > 0 && (changed ? changed->second <= from || from + bytes.size() <= changed->first
                                  : bytes == form.stored.substr(from, kPieceBytes))) {
            continue;
        }
        pieceKeys.Add(key);
        pieceValues.Add(bytes);
        if (!pieceNumbers.empty()) pieceNumbers += ',';
        pieceNumbers += std::to_string(piece);
    }
    return true;
}

bool PostgresStore::LeavesAsStored(size_t level, const std::string& key, const Value& value) {
    const auto found = stored.find(key);
    if (found == stored.end() || !SameValue(found->second.value, value)) return false;
    if (!IsOnlyWriteOf(level, key)) return false;
    // The row stays as it is, which may be a text that a node of the form before wrote where this store would have
    // packed it (LearnRead): such an entry is read again rather than checked.
    if (value && !PacksAsItself(*value)) {
        Forget(key);
        return true;
    }
    // As no write answers with the row's place, the place that the transaction checked stands.
    if (const auto remembered = known.find(key);
        remembered != known.end() && SameValue(remembered->second.value, value) && remembered->second.place.empty()) {
        knownBytes += static_cast<int64_t>(found->second.place.size());
        remembered->second.place = found->second.place;
    }
    return true;
}

void PostgresStore::Write(std::string_view key, const Value& value) {
    NoteStored(key);
    knownRanges.Forget(key);
    if (runsBehind && ahead && !ahead->told && ahead->readRanges.Holds(key)) writtenBehind.push_back(key);
    WriteRead(key, value);
    // Its version is learned once the database has answered; should the transaction fail before that, the entry is
    // forgotten with what the transaction touched.
    if (depth > 0) {
        Learn(std::string(key), Known{.value = value});
    } else {
        Forget(key);
    }
    Stage(key, value);
}

void PostgresStore::Stage(std::string_view key, Value value) {
    if (!IsStaging()) {
        if (value) {
            Send(InPart(kPut, PartOf(key)), {key, StoredForm(*value, packing)});
        } else {
            Send(InPart(kErase, PartOf(key)), {key});
        }
        return;
    }
    staged.back().Write(key, std::move(value));
    SendStagedIfLarge();
}

void PostgresStore::SendStagedIfLarge() {
    int64_t bytes = 0;
    for (const Staged& level : staged) bytes += level.bytes;
    if (bytes > kMostStagedBytes) SendStaged();
}

void PostgresStore::SendStagedOver(const KeyRange& range) {
    if (depth == 0) return;
    if (std::ranges::any_of(staged, [&](const Staged& level) { return level.Overlaps(range); })) SendStaged();
}

void PostgresStore::OpenSavepoint(size_t level) {
    Queue(nullptr, "SAVEPOINT work", {});
    owners.back() = steps[level];
    staged[level].savepointed = true;
}

void PostgresStore::SendStaged() {
    size_t last = 0;
    for (size_t level = 0; level < staged.size(); ++level) {
        if (!staged[level].Empty()) last = level;
    }
    // Told apart before any level goes, since whether a write leaves its entry so depends on the other levels.
    std::set<std::string, std::less<>> leftAsStored;
    laidBefore.clear();
    for (size_t level = 0; level < staged.size(); ++level) {
        for (const auto& written : staged[level].entries) {
            const auto& [key, value] = written;
            if (LeavesAsStored(level, key, value)) {
                leftAsStored.insert(key);
            } else if (value) {
                if (const ReadForm* before = LaidBefore(level, key)) laidBefore.emplace_back(&written, before);
            }
        }
    }
    std::ranges::sort(laidBefore);
    for (size_t level = 0; level < staged.size(); ++level) {
        if (level > 0 && level <= last && !staged[level].savepointed) OpenSavepoint(level);
        Staged& writes = staged[level];
        if (writes.Empty()) continue;
        // Which step's writes these are is no more known once they are together: a failure among them is
        // taken as one of a step that has ended (see Flush).
        for (const KeyRange& range : writes.ranges) {
            SendTogether(InPart(kEraseRange, PartOf(range)), {range.from, range.to});
        }
        // One statement for each part written, on its own table.
        static_assert(kParts <= 32);
        std::vector<int> parts;
        uint32_t present = 0;
        for (const auto& [key, value] : writes.entries) {
            parts.push_back(PartOf(key));
            present |= 1U << parts.back();
        }
        for (int part = 0; part < kParts; ++part) {
            if ((present & (1U << part)) == 0) continue;
            // Each value is copied once, packed into the statement's parameter, and that on into the connection's
            // buffer.
            erasedKeys.Clear();
            writtenKeys.Clear();
            writtenValues.Clear();
            pieceKeys.Clear();
            pieceNumbers.clear();
            pieceValues.Clear();
            size_t index = 0;
            for (const auto& written : writes.entries) {
                const auto& [key, value] = written;
                if (parts[index++] != part || leftAsStored.contains(key)) continue;
                if (!value) {
                    erasedKeys.Add(key);
                    continue;
                }
                // An entry whose rows the transaction read is rewritten where it changed, its rows updated as they
                // lie; a new one, or one that grows or shrinks by a piece, is written whole.
                if (const auto before = std::ranges::lower_bound(laidBefore, static_cast<const void*>(&written), {},
                                                                 &std::pair<const void*, const ReadForm*>::first);
                    before != laidBefore.end() && before->first == &written &&
                    AddChangedPieces(key, *value, *before->second)) {
                    continue;
                }
                writtenKeys.Add(key);
                writtenValues.AddPacked(*value);
            }
            if (!erasedKeys.Empty()) SendTogether(InPart(kEraseMany, part), {erasedKeys.Encoded()});
            if (!writtenKeys.Empty()) {
                SendTogether(InPart(kPutMany, part), {writtenKeys.Encoded(), writtenValues.Encoded()});
            }
            if (!pieceKeys.Empty()) {
                SendTogether(InPart(kPutPieces, part), {pieceKeys.Encoded(), pieceNumbers, pieceValues.Encoded()});
            }
        }
        const bool savepointed = writes.savepointed;
        writes.Clear();
        writes.savepointed = savepointed;
    }
    laidBefore.clear();
    stored.clear();
}

void PostgresStore::SendTogether(const Sql& sql, std::initializer_list<std::string_view> parameters) {
    Queue(sql.name, nullptr, parameters);
    owners.back() = kManySteps;
    if (queued >= kMostInPipeline || queuedBytes > kMostBytesInPipeline) Flush();
}

}  // namespace vorlane::backend::postgres
