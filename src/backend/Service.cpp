#include "backend/Service.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <map>
#include <optional>
#include <span>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "backend/Acknowledgements.h"
#include "backend/Dispatcher.h"
#include "backend/SignInQueue.h"
#include "backend/WorkQueue.h"
#include "backend/functions/Functions.h"
#include "backend/protocol/Refusal.h"
#include "backend/services/Seeds.h"
#include "backend/store/Store.h"
#include "backend/web/Website.h"
#include "base/Clock.h"
#include "base/Encoding.h"
#include "base/Log.h"

namespace vorlane::backend {
namespace {

constexpr char kSeedFolder[] = "Seed";
/// Bounds how long the first request of a batch waits for the last.
constexpr size_t kMaxBatch = 128;
/// Where batches meet other processes' transactions on a shared store, each conflict halves the size that a batch
/// is run at, down to this, and each batch that gets through at that size raises it by this, up to kMaxBatch.
constexpr size_t kLeastTogether = 8;
constexpr size_t kTogetherGrowth = 8;
/// What a busy node answers an upload that it refuses.
constexpr char kBusy[] = "the server is busy: try again later";
/// A busy node's reckoning of how long the backend takes a request: over at least this many of them, or this long.
constexpr size_t kPaceJobs = 256;
constexpr std::chrono::milliseconds kPaceTime{100};
/// Fewer waiting requests than this are never shed for their count: a burst after a quiet spell, whose requests the
/// backend took one at a time and so at their dearest, is taken whole.
constexpr size_t kLeastShedQueue = 2 * kMaxBatch;
/// Sign-ins in flight, waiting for their hash or being hashed, of one connection and of one address.
constexpr size_t kMaxSignInsPerConnection = 2;
constexpr size_t kMaxSignInsPerAddress = 16;
/// Failed passwords in a row for one name that cost nothing; each one after them doubles the wait before the next
/// sign-in under that name is tried, from one second up to half a minute.
constexpr int kFreeFailures = 3;
constexpr int64_t kFirstFailureWaitMs = 1000;
constexpr int64_t kLongestFailureWaitMs = 30'000;
/// Beyond this many names with failures, those whose wait is over are forgotten.
constexpr size_t kMaxFailingNames = 10'000;
constexpr int64_t kJobsEveryMs = 60'000;
/// How often a node that shares its store reads the store's clock again.
constexpr int64_t kClockEveryMs = 10'000;
using Action = std::function<void()>;

size_t HashThreads() {
    return std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 4);
}

/// The failures in a row of one name's passwords, and when the next sign-in under it may be tried.
struct Failures {
    int count = 0;
    int64_t nextTryAt = 0;
};

/// One piece of work for the backend's thread.
struct Job {
    Action run;
    /// Called in place of all that `run` left to send, when the commit fails.
    Action abandon;
    /// Tells whoever waits for the job, on any thread, that the disk failed under its commit. Empty when nobody waits.
    Action lost;
    /// What `run` is foreseen to read of the store, if anything is.
    std::shared_ptr<const Foreseen> foreseen;
    /// Whether `run` may run on the store's snapshot (CommitTogether): it writes its caller's own save on server 1
    /// and nothing else, at `now`, or it only reads, as the news of other processes do.
    bool onSnapshot = false;
    int64_t now = 0;
};

/// What a batch sends once it is committed: each peer's messages in their order, given to it at once, and then other
/// work that waited for the commit.
class Outbox {
public:
    void Reply(const std::shared_ptr<Peer>& peer, std::string text) { Add(peer, {.text = std::move(text)}); }
    void Notify(const std::shared_ptr<Peer>& peer, int64_t listener, bool childrenOnly,
                std::shared_ptr<const Listeners::Round> round) {
        Add(peer, {.listener = listener, .childrenOnly = childrenOnly, .round = std::move(round)});
    }
    void Then(Action action) { actions.push_back(std::move(action)); }
    /// What the batch's jobs leave behind, their 50 KB texts and decoded saves among it, let go of where the batch's
    /// messages are sent, on the thread that waits for its commit, rather than on the backend's thread.
    void Discard(Request request) { spentRequests.push_back(std::move(request)); }
    void Discard(Action run) { spentRuns.push_back(std::move(run)); }
    void Discard(std::shared_ptr<const void> held) { spentHeld.push_back(std::move(held)); }

    /// Room for what a batch of `jobs` leaves, so that it is not grown a piece at a time.
    void Reserve(size_t jobs) {
        spentRequests.reserve(jobs);
        spentRuns.reserve(jobs);
        spentHeld.reserve(jobs);
    }

    void Clear() {
        slots.clear();
        mail.clear();
        actions.clear();
        spentRequests.clear();
        spentRuns.clear();
        spentHeld.clear();
    }

    void Send() {
        slots.clear();
        for (auto& [peer, letters] : std::exchange(mail, {})) {
            std::vector<Outgoing> messages;
            messages.reserve(letters.size());
            for (Letter& letter : letters) {
                if (!letter.round) {
                    messages.push_back({std::move(letter.text), true});
                } else if (std::string event = letter.round->EventFor(letter.listener, letter.childrenOnly);
                           !event.empty()) {
                    messages.push_back({std::move(event), false});
                }
            }
            if (!messages.empty()) peer->Send(std::move(messages));
        }
        for (const Action& action : std::exchange(actions, {})) action();
        spentRequests.clear();
        spentRuns.clear();
        spentHeld.clear();
    }

private:
    /// A reply, or the place of a listener's event, which its round makes once the batch has run.
    struct Letter {
        std::string text;
        int64_t listener = 0;
        bool childrenOnly = false;
        std::shared_ptr<const Listeners::Round> round;
    };

    void Add(const std::shared_ptr<Peer>& peer, Letter letter) {
        const auto [slot, isNew] = slots.try_emplace(peer.get(), mail.size());
        if (isNew) mail.emplace_back(peer, std::vector<Letter>());
        mail[slot->second].second.push_back(std::move(letter));
    }

    std::unordered_map<Peer*, size_t> slots;
    std::vector<std::pair<std::shared_ptr<Peer>, std::vector<Letter>>> mail;
    std::vector<Action> actions;
    std::vector<Request> spentRequests;
    std::vector<Action> spentRuns;
    std::vector<std::shared_ptr<const void>> spentHeld;
};

std::unique_ptr<Store> OpenStore(const ServiceOptions& options) {
    if (!options.storeUrl.empty()) return OpenPostgresStore(options.storeUrl);
    if (options.folder.empty()) return OpenSqliteStore({}, false);
    if (std::filesystem::create_directories(options.folder)) {
        std::filesystem::permissions(options.folder, std::filesystem::perms::owner_all);
    }
    return OpenSqliteStore(options.folder / kStoreFile, options.durable);
}

std::string SuccessReply(int64_t id, const Json& value) {
    return R"({"id":)" + std::to_string(id) + R"(,"value":)" + value.Dump() + '}';
}

std::string ErrorReply(int64_t id, const Refusal& refusal) {
    const Json error = Json::Object({{"code", static_cast<int>(refusal.code)}, {"message", refusal.what()}});
    return Json::Object({{"id", id}, {"error", error}}).Dump();
}

/// Runs `work` and gives what its sender is to be told if it fails. The details of a fault go to the log only.
std::optional<Refusal> Attempt(const Action& work) {
    try {
        work();
        return std::nullopt;
    } catch (const StoreConflict&) {
        // The whole batch runs again.
        throw;
    } catch (const Refusal& refusal) {
        return refusal;
    } catch (const std::exception& fault) {
        Log::Error("[Backend] {0}", fault.what());
        return Refusal(ErrorCode::Internal, "internal error");
    }
}

/// A device's message, decoded as it arrives.
class Incoming {
public:
    /// Where `foresee` gives its accounts, also what carrying it out at `now` is foreseen to read of the store.
    Incoming(std::string text, const Accounts* foresee, int64_t now) : text(std::move(text)) {
        Decode();
        if (foresee && !refusal) caller = Dispatcher::Foresee(*foresee, request, now, foreseen);
    }

    /// Whether it writes a device's save, and nothing else: what a busy node refuses first.
    bool IsUpload() const {
        if (refusal) return false;
        const auto underSaves = [](const Path& path) { return path.Depth() >= 2 && path.Keys().front() == "saves"; };
        switch (request.operation) {
            case Operation::Set:
            case Operation::Swap: return underSaves(request.path);
            case Operation::Update:
                return !request.writes.empty() &&
                       std::ranges::all_of(request.writes, [&](const Write& write) { return underSaves(write.path); });
            default: return false;
        }
    }

    /// Whether it writes the save on server 1 of the caller that its token was foreseen to name, and nothing else.
    /// Such a write reads the save that it writes, the caller's account and the operator's corrections of him
    /// (AcceptsServer1Save), and two of the same save meet where they both write it. A save on server 2 is not one:
    /// its holder's right to write hangs on the session that claimServerSession writes, which reads the save.
    bool WritesOwnSave() const {
        if (caller.empty() || !IsUpload()) return false;
        const auto own = [&](const Path& path) { return path.Keys()[1] == caller; };
        if (request.operation != Operation::Update) return own(request.path);
        return std::ranges::all_of(request.writes, [&](const Write& write) { return own(write.path); });
    }

    /// The request, for one run of its job. Carrying it out changes it, and a batch that met another process's
    /// transaction runs again: each run after the first decodes the message afresh.
    Request Take() {
        if (std::exchange(taken, true)) Decode();
        return std::move(request);
    }

    const std::string text;
    /// What a reply carries, also when the message is refused.
    int64_t id = 0;
    /// Why the message cannot be carried out.
    std::optional<Refusal> refusal;
    Foreseen foreseen;
    /// The uid that the token names, where it was foreseen and holds.
    std::string caller;

private:
    void Decode() {
        id = 0;
        refusal = Attempt([this] { request = DecodeRequest(text, id); });
    }

    Request request;
    bool taken = false;
};

}  // namespace

class Service::Core {
public:
    explicit Core(ServiceOptions serviceOptions) : options(std::move(serviceOptions)) {
        SetClock();
        if (!options.resources.empty()) {
            RetryConflicts([this] {
                store->Transact([this] { ApplySeeds(options.resources / kSeedFolder, *store, services.tree); });
            });
            services.tree.TakeChanges();
            if (syncApart) syncApart();
        }
        commitsAhead = store->CommitAhead();
        store->Follow([this](std::string news) {
            jobs.Push({.run = [this, news = std::move(news)] { PublishNews(news); },
                       .abandon = [this] { listeners.ForgetValues(); },
                       .onSnapshot = true});
        });
    }

    ~Core() {
        store->Follow({});
        // Each of the two threads pushes to the other's queue, so both end before either queue goes.
        passwords.Finish();
        jobs.Finish();
        if (acknowledgements) acknowledgements->Finish();
    }

    /// A busy node refuses an upload on the connection's thread, before it decodes its 50 KB or queues it, so that a
    /// flood of them takes none of the backend's time and little of the connections', and what waits for the backend
    /// stays within the bound.
    std::optional<std::string> RefusalAtOnce(std::string_view text) const {
        if (!Busy()) return std::nullopt;
        const std::optional<int64_t> id = GlanceAtUpload(text);
        if (!id) return std::nullopt;
        return ErrorReply(*id, {ErrorCode::Unavailable, kBusy});
    }

    void Submit(std::shared_ptr<Peer> peer, std::string text) {
        // A transport that asked first has refused what this would; one that did not is answered the same.
        const bool busy = Busy();
        if (busy) {
            if (const std::optional<int64_t> id = GlanceAtUpload(text)) return Shed(*peer, *id);
        }
        // Decoded on the connection's thread: the backend's one thread only carries it out.
        const int64_t now = Now();
        const auto message =
            std::make_shared<Incoming>(std::move(text), readsAhead ? &services.accounts : nullptr, now);
        // An upload that a glance does not tell, as one of several paths under saves/.
        if (busy && message->IsUpload()) return Shed(*peer, message->id);
        const Action abandon = [peer, id = message->id] { Abandon(*peer, id); };
        std::shared_ptr<const Foreseen> foreseen;
        if (!message->foreseen.Empty()) foreseen = std::shared_ptr<const Foreseen>(message, &message->foreseen);
        jobs.Push({[this, peer, message, now] { Receive(peer, *message, now); }, abandon, abandon, std::move(foreseen),
                   message->WritesOwnSave(), now});
    }

    /// Whether uploads are refused as they arrive: what waits for the backend would take it longer than the bound, at
    /// the pace that it has taken requests lately, or the oldest of them has waited that long, or the transport's
    /// threads are behind with many requests held. Counted, a flood is told at its first requests beyond the bound,
    /// not only once one of them has waited it out; and the requests that the node takes wait the bound at most, not
    /// the bound and then all that came in while it passed. Threads that are behind read each device's message late
    /// and send its answer late, and an upload that they need not decode leaves them the sooner to the next.
    bool Busy() const {
        const auto bound = options.shedUploadsAfter;
        if (bound.count() <= 0) return false;
        if (transportBehind.load(std::memory_order_relaxed)) return true;
        const size_t waiting = jobs.Size();
        if (waiting >= kLeastShedQueue &&
            std::chrono::nanoseconds(static_cast<int64_t>(waiting) * nanosPerJob.load(std::memory_order_relaxed)) >=
                bound) {
            return true;
        }
        return jobs.OldestWait() >= bound;
    }

    void NoteTransportBehind(bool behind) { transportBehind.store(behind, std::memory_order_relaxed); }

    static void Shed(Peer& peer, int64_t id) { peer.Reply(ErrorReply(id, {ErrorCode::Unavailable, kBusy})); }

    void Disconnect(std::shared_ptr<Peer> peer) {
        const Action forget = [this, peer] {
            listeners.RemoveAll(*peer);
            devices.erase(peer.get());
            signedIn.erase(peer.get());
        };
        jobs.Push({forget, forget});
    }

    void Serve(WebRequest incoming, std::function<void(WebResponse)> done) {
        ++requests;
        const auto request = std::make_shared<const WebRequest>(std::move(incoming));
        const int64_t now = Now();
        const auto respond = [=](WebResponse response) { done(Website::Finish(std::move(response), *request, now)); };
        const Action abandon = [=] { respond(Website::ErrorResponse(ErrorCode::Internal, "the store failed")); };
        const auto push = [=, this](std::shared_ptr<const SecretCheck> check) {
            const auto run = [=, this] {
                WebResponse response;
                const auto refusal = Commit([&] { response = website.Serve(*request, now, check.get()); });
                // The page that tells why reads in a transaction of its own, once the refused one is undone.
                if (refusal && Commit([&] { response = website.Refused(*request, *refusal, now); })) {
                    response = Website::ErrorResponse(refusal->code, refusal->what());
                }
                outbox.Then([respond, response = std::move(response)] { respond(response); });
            };
            jobs.Push({run, abandon, abandon});
        };
        if (!Console::SignsIn(*request)) return push(nullptr);

        // An operator's secret takes the slow hash, on the sign-ins' threads as a player's password does.
        const Action hash = [=, this] {
            std::shared_ptr<const SecretCheck> check;
            const auto refusal = Attempt(
                [&] { check = std::make_shared<const SecretCheck>(website.TheConsole().CheckSecret(*request, now)); });
            if (refusal) return respond(Website::ErrorResponse(refusal->code, refusal->what()));
            push(check);
        };
        if (!passwords.Push(request.get(), request->address, hash)) {
            respond(Website::ErrorResponse(ErrorCode::ResourceExhausted, "too many sign-ins at once"));
        }
    }

    bool CommitsAhead() const { return commitsAhead; }

    /// Runs `work` on the backend's thread and waits for its commit.
    void RunAndWait(const std::function<void(Services&, int64_t now)>& work) {
        const auto outcome = std::make_shared<std::promise<std::optional<Refusal>>>();
        const auto run = [this, &work, outcome, now = Now()] {
            outbox.Then([outcome, refusal = Commit([&] { work(services, now); })] { outcome->set_value(refusal); });
        };
        auto finished = outcome->get_future();
        const Action abandon = [outcome] { outcome->set_value(Refusal(ErrorCode::Internal, "the store failed")); };
        jobs.Push({run, abandon, abandon});
        if (const std::optional<Refusal> refusal = finished.get()) throw *refusal;
    }

private:
    int64_t OwnNow() const { return options.ownClock ? options.ownClock() : Clock::UnixMs(); }

    int64_t Now() const {
        if (options.settableClock) return options.settableClock->Now();
        return options.clock ? options.clock() : OwnNow() + clockOffset.load();
    }

    /// Follows the clock of a store that several nodes share, measured halfway through the time that its answer took.
    void SetClock() {
        // Time that a test or a script runs on is theirs to give.
        if (options.clock || options.settableClock || Clock::Virtual()) return;
        const int64_t now = OwnNow();
        if (now < nextClockAt) return;
        nextClockAt = now + kClockEveryMs;
        // The store is read outside a transaction, after the one whose commit is on its way.
        while (ahead) SettleAhead();
        try {
            const int64_t before = OwnNow();
            const std::optional<int64_t> shared = store->ClockMs();
            const int64_t after = OwnNow();
            if (shared) clockOffset = *shared - (before + after) / 2;
        } catch (const std::exception& fault) {
            // The last offset stays; a database that is away fails the batch with a clear error anyway.
            Log::Error("[Backend] {0}", fault.what());
        }
    }

    /// Work that falls due with time runs before the first request after it, at most once a minute.
    void RunJobsWhenDue(int64_t now) {
        if (now < nextJobsAt) return;
        nextJobsAt = now + kJobsEveryMs;
        Commit([&] {
            RunTimedJobs(services, now);
            website.TheConsole().NoteNode(now);
        });
    }

    /// Reckons the backend's time for a request from its last batches: a batch's own work, not the wait for the
    /// commit of the last one once nothing else waits.
    void NotePace(size_t count, std::chrono::steady_clock::duration took) {
        paceJobs += count;
        paceTime += took;
        if (paceJobs < kPaceJobs && paceTime < kPaceTime) return;
        const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(paceTime).count();
        nanosPerJob.store(nanos / static_cast<int64_t>(paceJobs), std::memory_order_relaxed);
        paceJobs = 0;
        paceTime = {};
    }

    /// Another process that shares the store changed what `news` names.
    void PublishNews(std::string_view news) { listeners.PublishNews(services, news, Notify()); }

    /// Where the listeners' events go.
    Listeners::Send Notify() {
        return [this](const std::shared_ptr<Peer>& peer, int64_t listener, bool childrenOnly,
                      std::shared_ptr<const Listeners::Round> round) {
            outbox.Notify(peer, listener, childrenOnly, std::move(round));
        };
    }

    void RunBatch(std::vector<Job>& batch) {
        const auto began = std::chrono::steady_clock::now();
        SetClock();
        // The fewer jobs a transaction holds, the fewer other transactions it meets, but the more commits: a
        // store that nobody else writes never conflicts and keeps the whole batch together.
        for (std::span<Job> rest(batch); !rest.empty();) {
            const size_t size = std::min(rest.size(), together);
            const bool isWhole = size == together;
            if (RunTogether(rest.first(size)) && isWhole) together = std::min(kMaxBatch, together + kTogetherGrowth);
            rest = rest.subspan(size);
        }
        NotePace(batch.size(), std::chrono::steady_clock::now() - began);
        // With no more work queued, nothing would go on while the last commit is under way, and its answers would wait
        // for the next request. A batch that ran again in halves leaves the last half's commit under way in turn.
        while (ahead && jobs.Size() == 0) SettleAhead();
    }

    /// A batch that met another process's transaction is undone whole. Each half of it then runs as a batch of its
    /// own, and so on down to a job alone, which runs again until it gets through: a conflict costs a few more
    /// commits, not one for each job, which under several busy nodes took more time than the work.
    /// Gives whether the batch got through at its first try.
    ///
    /// Where the store lets a commit go ahead, the batch's commit is left on its way while the next batch runs, and
    /// what it sends waits in `ahead` until the store has told its outcome, which comes before the next batch's own.
    bool RunTogether(std::span<Job> batch) {
        if (batch.size() == 1) {
            RunAlone(batch.front());
            return true;
        }
        const int64_t jobsDueAt = nextJobsAt;
        std::optional<Refusal> failure;
        try {
            failure = Attempt([&] { CommitTogether(batch, false); });
        } catch (const StoreBehindFailed&) {
            // It ran on what the batch ahead of it wrote, which did not get through: that one runs again first.
            Undone();
            SettleAhead();
            RunTogether(batch);
            return false;
        } catch (const StoreConflict&) {
            Undone();
            SettleAhead();
            RunInHalves(batch);
            return false;
        }
        if (failure) {
            Undone();
            SettleAhead();
            Finish(batch, failure);
            return true;
        }
        if (!commitsAhead) {
            Finish(batch, failure);
            return true;
        }
        // The batch ahead got through, since this one's commit went on its way.
        Outbox sends = std::exchange(outbox, {});
        if (ahead) Acknowledge(ahead->jobs, std::move(ahead->outbox));
        ahead.emplace(std::vector<Job>(std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end())),
                      std::move(sends), jobsDueAt);
        return true;
    }

    void RunInHalves(std::span<Job> batch) {
        together = std::max(kLeastTogether, std::min(together, batch.size()) / 2);
        const size_t half = batch.size() / 2;
        RunTogether(batch.first(half));
        RunTogether(batch.subspan(half));
    }

    /// Learns what became of the batch whose commit is on its way, if any: sends what it left once the disk has it,
    /// or runs it again in halves where it met another process's transaction, or tells its senders of the failure.
    void SettleAhead() {
        if (!ahead) return;
        Ahead settling = std::move(*ahead);
        ahead.reset();
        std::optional<Refusal> failure;
        try {
            failure = Attempt([&] { store->Settle(); });
        } catch (const StoreConflict&) {
            Undone();
            // The timed jobs that ran in it were undone with it.
            nextJobsAt = settling.jobsDueAt;
            RunInHalves(settling.jobs);
            return;
        }
        if (failure) {
            nextJobsAt = settling.jobsDueAt;
            Finish(settling.jobs, failure);
            return;
        }
        Acknowledge(settling.jobs, std::move(settling.outbox));
    }

    void RunAlone(Job& job) {
        // Run again until it gets through, it must not run behind a commit whose failure nobody would then settle.
        while (ahead) SettleAhead();
        const std::span<Job> alone(&job, 1);
        std::optional<Refusal> failure;
        try {
            bool again = false;
            failure = Attempt([&] {
                RetryConflicts([&] {
                    if (std::exchange(again, true)) Undone();
                    CommitTogether(alone, true);
                });
            });
        } catch (const StoreConflict& conflict) {
            Log::Error("[Backend] {0}", conflict.what());
            failure = Refusal(ErrorCode::Internal, "internal error");
        }
        Finish(alone, failure);
    }

    /// Runs the jobs in one transaction, which tells the other processes on the store what it changed. Unless
    /// `settle`, its commit may be left on its way (Store::CommitAhead).
    ///
    /// A batch of uploads of their callers' own saves and other processes' news alone, before the timed work falls
    /// due, runs on the store's snapshot: what an upload reads and does not write, its account and the operator's
    /// corrections, no other work writes on reading the save, and of two batches that write one save, one is undone
    /// all the same.
    void CommitTogether(std::span<Job> batch, bool settle) {
        const int64_t jobsDueAt = nextJobsAt;
        const bool onSnapshot =
            std::ranges::all_of(batch, [&](const Job& job) { return job.onSnapshot && job.now < jobsDueAt; });
        const auto transact = onSnapshot ? &Store::TransactOnSnapshot : &Store::Transact;
        try {
            outbox.Reserve(batch.size());
            ((*store).*transact)([&] {
                ReadAhead(batch);
                // The jobs of a batch write the same few documents again and again, a guild's above all: their index
                // entries move once each, at the end.
                services.documents.Hold();
                for (const Job& job : batch) job.run();
                services.documents.Release();
                listeners.Resolve(services);
                for (const std::string& news : listeners.TakeNews(Store::kMaxNewsBytes)) store->Announce(news);
            });
            if (settle) store->Settle();
        } catch (...) {
            services.documents.Drop();
            // The timed jobs that ran in it were undone with it, so they are due still.
            nextJobsAt = jobsDueAt;
            throw;
        }
    }

    /// What the jobs are foreseen to read is read at once, before the first of them runs, where the store reads in
    /// round trips: a request's first read of a player's save, say, would otherwise wait for one of its own.
    void ReadAhead(std::span<const Job> batch) {
        Foreseen all;
        size_t ranges = 0;
        size_t keys = 0;
        for (const Job& job : batch) {
            if (!job.foreseen) continue;
            ranges += job.foreseen->ranges.size();
            keys += job.foreseen->keys.size();
        }
        all.ranges.reserve(ranges);
        all.keys.reserve(keys);
        for (const Job& job : batch) {
            if (!job.foreseen) continue;
            all.ranges.insert(all.ranges.end(), job.foreseen->ranges.begin(), job.foreseen->ranges.end());
            all.keys.insert(all.keys.end(), job.foreseen->keys.begin(), job.foreseen->keys.end());
        }
        if (!all.Empty()) store->ReadAhead(all);
    }

    /// Nothing of an undone transaction is sent, so the values that its events carried are not the listeners'.
    void Undone() {
        outbox.Clear();
        listeners.TakeNews(0);
        listeners.ForgetValues();
    }

    /// Sends what the committed jobs left to send, once the disk has their commit, or tells each of their senders of
    /// the failure.
    void Finish(std::span<Job> batch, const std::optional<Refusal>& failure) {
        if (failure) {
            Undone();
            for (const Job& job : batch) job.abandon();
            return;
        }
        Acknowledge(batch, std::exchange(outbox, {}));
    }

    /// Sends what committed jobs left to send once the disk has their commit. The jobs are done with: their `lost`
    /// move to the wait for the disk.
    void Acknowledge(std::span<Job> batch, Outbox sends) {
        if (!acknowledgements) return sends.Send();
        const auto held = std::make_shared<Outbox>(std::move(sends));
        std::vector<Action> lost;
        lost.reserve(batch.size());
        for (Job& job : batch) {
            if (job.lost) lost.push_back(std::move(job.lost));
            held->Discard(std::move(job.run));
            held->Discard(std::move(job.foreseen));
        }
        // Where no other work waits, the batch's own thread waits for the disk: it could overlap nothing.
        acknowledgements->Push({[held] { held->Send(); }}, std::move(lost), jobs.Size() > 0);
    }

    /// Runs `work` as one step of the batch, whole or not at all, and queues the events that it causes.
    std::optional<Refusal> Commit(const Action& work) {
        services.documents.Step();
        std::optional<Refusal> refusal = Attempt([&] { store->Transact(work); });
        if (refusal) services.documents.UndoStep();
        // After a refusal this finds every value as it was, and only clears the list of changes.
        if (refusal) listeners.ForgetPassing();
        listeners.Publish(services, Notify());
        return refusal;
    }

    void Reply(const std::shared_ptr<Peer>& peer, std::string reply) { outbox.Reply(peer, std::move(reply)); }

    void Receive(const std::shared_ptr<Peer>& peer, Incoming& message, int64_t now) {
        RunJobsWhenDue(now);
        Request request = message.Take();
        ++requests;
        devices.insert(peer.get());
        if (!request.token.empty()) signedIn.insert(peer.get());
        if (message.refusal) {
            Reply(peer, ErrorReply(message.id, *message.refusal));
        } else if (Dispatcher::NeedsProof(request)) {
            HashThenExecute(peer, message.id, std::move(request), now);
        } else {
            Execute(peer, message.id, request, {}, now);
            outbox.Discard(std::move(request));
        }
    }

    /// The store failed to commit the request's batch: nothing of it was written, or, when the connection broke in
    /// the commit, whether it was is unknown. Either way the device hears so, as of a lost reply.
    static void Abandon(Peer& peer, int64_t id) {
        peer.Reply(ErrorReply(id, {ErrorCode::Unavailable, "the store is unavailable"}));
    }

    void Execute(const std::shared_ptr<Peer>& peer, int64_t id, Request& request, const PasswordProof& proof,
                 int64_t now) {
        Json value;
        const auto refusal = Commit([&] { value = dispatcher.Execute(request, proof, peer, now); });
        if (request.operation == Operation::SignIn) NoteSignIn(request.credential, refusal, now);
        Reply(peer, refusal ? ErrorReply(id, *refusal) : SuccessReply(id, value));
    }

    static std::string NameOf(const Credential& credential) { return credential.provider + '/' + credential.name; }

    void NoteSignIn(const Credential& credential, const std::optional<Refusal>& refusal, int64_t now) {
        const std::string name = NameOf(credential);
        if (!refusal || std::string_view(refusal->what()) != "wrong_password") {
            failures.erase(name);
            return;
        }
        if (failures.size() >= kMaxFailingNames) {
            std::erase_if(failures, [now](const auto& entry) { return entry.second.nextTryAt <= now; });
        }
        Failures& ofName = failures[name];
        ++ofName.count;
        const int beyond = ofName.count - kFreeFailures;
        const int64_t wait =
            beyond <= 0 ? 0 : std::min(kFirstFailureWaitMs << std::min(beyond - 1, 8), kLongestFailureWaitMs);
        ofName.nextTryAt = now + wait;
    }

    /// Whether the name's failed passwords still hold off its next sign-in.
    bool IsHeldOff(const Credential& credential, int64_t now) const {
        const auto found = failures.find(NameOf(credential));
        return found != failures.end() && now < found->second.nextTryAt;
    }

    /// The hash takes a tenth of a second by design, so it runs on the sign-ins' own threads.
    void HashThenExecute(const std::shared_ptr<Peer>& peer, int64_t id, Request request, int64_t now) {
        if (IsHeldOff(request.credential, now)) {
            return Reply(peer, ErrorReply(id, {ErrorCode::ResourceExhausted, "too_many_failures"}));
        }
        const std::string salt = services.accounts.SaltFor(request.credential);
        Action hash = [=, this] {
            PasswordProof proof;
            const auto refusal = Attempt([&] { proof = PasswordProof::Compute(request.credential.password, salt); });
            if (refusal) return peer->Reply(ErrorReply(id, *refusal));
            const Action abandon = [peer, id] { Abandon(*peer, id); };
            jobs.Push(
                {[=, this, request = request]() mutable { Execute(peer, id, request, proof, now); }, abandon, abandon});
        };
        outbox.Then([this, peer, id, hash = std::move(hash)]() mutable {
            if (!passwords.Push(peer.get(), peer->Address(), std::move(hash))) {
                peer->Reply(ErrorReply(id, {ErrorCode::ResourceExhausted, "too many sign-ins at once"}));
            }
        });
    }

    const ServiceOptions options;
    const std::unique_ptr<Store> store = OpenStore(options);
    /// Where the store leaves the wait for the disk to the service: the commits made while the disk is busy share its
    /// next wait, and what they leave to send waits for it in `acknowledgements`.
    const std::function<void()> syncApart = store->DeferSyncs();
    const std::unique_ptr<Acknowledgements> acknowledgements =
        syncApart ? std::make_unique<Acknowledgements>(syncApart) : nullptr;
    Services services{*store, options.resources};
    Listeners listeners;
    Dispatcher dispatcher{services, listeners};
    /// What the console's status page tells of this node: the devices are those connected, and those that have
    /// sent a signed-in request, touched on the backend's thread alone.
    const int64_t startedAt = options.settableClock ? options.settableClock->Now() : OwnNow();
    std::atomic<int64_t> requests{0};
    std::unordered_set<const Peer*> devices;
    std::unordered_set<const Peer*> signedIn;
    Website website{services,
                    options.resources,
                    options.operatorToken,
                    options.settableClock.get(),
                    {.operators = options.operators,
                     .secureCookies = options.tls,
                     .storeKind = options.storeUrl.empty() ? "SQLite" : "PostgreSQL"},
                    [this] {
                        return NodeCounts{.startedAt = startedAt,
                                          .requests = requests.load(),
                                          .devices = static_cast<int64_t>(devices.size()),
                                          .signedIn = static_cast<int64_t>(signedIn.size())};
                    }};

    /// A batch whose commit is on its way (Store::CommitAhead), kept until the store tells its outcome: its jobs, to
    /// run again should it fail, and what it sends once the disk has it.
    struct Ahead {
        std::vector<Job> jobs;
        Outbox outbox;
        /// When the timed jobs were due before it ran, as they are again should it be undone.
        int64_t jobsDueAt = 0;
    };

    int64_t nextJobsAt = 0;
    /// Whether the store lets a commit go ahead while the next batch runs.
    bool commitsAhead = false;
    /// Whether the store reads what a batch is foreseen to read at once, which the requests then foresee as they
    /// arrive, on the network's threads.
    const bool readsAhead = store->ReadsAhead();
    std::optional<Ahead> ahead;
    /// How many jobs of a batch run in one transaction.
    size_t together = kMaxBatch;
    /// The backend's time for a request lately, which a busy node's connections read (NotePace).
    std::atomic<int64_t> nanosPerJob{0};
    /// What the transport told last (NoteTransportBehind).
    std::atomic<bool> transportBehind{false};
    size_t paceJobs = 0;
    std::chrono::steady_clock::duration paceTime{};
    /// The shared store's clock less the node's own, read again every `kClockEveryMs`.
    std::atomic<int64_t> clockOffset{0};
    int64_t nextClockAt = 0;
    /// By provider and name.
    std::map<std::string, Failures> failures;
    /// What the running batch sends once it is committed.
    Outbox outbox;
    WorkQueue<Job> jobs{kMaxBatch, [this](std::vector<Job>& batch) { RunBatch(batch); }};
    SignInQueue passwords{
        {.threads = HashThreads(), .perConnection = kMaxSignInsPerConnection, .perAddress = kMaxSignInsPerAddress}};
};

Service::Service(ServiceOptions options) : core(std::make_unique<Core>(std::move(options))) {}

Service::~Service() = default;

void Service::Submit(std::shared_ptr<Peer> peer, std::string message) {
    core->Submit(std::move(peer), std::move(message));
}

std::optional<std::string> Service::RefusalAtOnce(std::string_view message) const {
    return core->RefusalAtOnce(message);
}

void Service::NoteTransportBehind(bool behind) {
    core->NoteTransportBehind(behind);
}

void Service::Disconnect(std::shared_ptr<Peer> peer) {
    core->Disconnect(std::move(peer));
}

void Service::Serve(WebRequest request, std::function<void(WebResponse)> done) {
    core->Serve(std::move(request), std::move(done));
}

bool Service::BoundByBackendThread() const {
    return core->CommitsAhead();
}

Json Service::OperatorGet(const std::string& path) {
    Json value;
    core->RunAndWait([&](Services& services, int64_t) { value = services.tree.Read(Path(path)); });
    return value;
}

void Service::OperatorSet(const std::string& path, const Json& value) {
    core->RunAndWait(
        [&](Services& services, int64_t now) { WriteAsOperator(services, Area::Tree, Path(path), value, now); });
}

Json Service::OperatorGetDocument(const std::string& path) {
    Json value;
    core->RunAndWait([&](Services& services, int64_t) { value = services.documents.Get(Path(path)); });
    return value;
}

void Service::OperatorSetDocument(const std::string& path, const Json& fields) {
    core->RunAndWait(
        [&](Services& services, int64_t now) { WriteAsOperator(services, Area::Documents, Path(path), fields, now); });
}

}  // namespace vorlane::backend
