#pragma once

namespace vorlane {

struct CloudSnapshot;

/// The tests that keep a damaged save from replacing a sound one. True means that it must not be uploaded.
class SnapshotGuards {
public:
    /// A drop of the ticket total below the character's baseline by this much. Only a damaged ticket file refuses an
    /// upload: a readable total is not compared with it.
    static constexpr int TICKET_COLLAPSE_THRESHOLD = 1000;

    /// Nothing has been played.
    static bool IsSnapshotMeaningless(const CloudSnapshot& snapshot);
    /// Wealth or experience without a single item: the lists were saved before they had been loaded.
    static bool IsSnapshotHybridSuspicious(const CloudSnapshot& snapshot);
    /// The ticket file is there but cannot be read.
    static bool IsTicketCollapseSuspicious(const CloudSnapshot& snapshot);

    /// All tickets held, or -1 when their file is absent or unreadable.
    static int TicketSumOf(const CloudSnapshot& snapshot);
};

}  // namespace vorlane
