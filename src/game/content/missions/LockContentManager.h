#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"

namespace vorlane {

class LockBtn;
class UIOpenContent;

/// Knows which parts of the game the player has unlocked, keeps the locks on their buttons in step and, after a guide
/// reward, announces what the reward has just opened.
class LockContentManager : public Component {
public:
    static inline Ref<LockContentManager> Instance;

    /// Whether a content is open: every content on its chain of required contents has a row, and while the guide runs,
    /// the current guide quest has passed that row's quest. A key without a row is closed.
    bool isOpen(std::string_view contentKey) const;
    /// The same rule without a manager, for the tests and for callers outside the battle scene.
    static bool IsContentOpen(std::string_view contentKey);

    /// Opens the locks of every open content, and shows the banner for those that this opened.
    void ContentLockCheck();
    void SetLockBtns();
    /// Opens the locks of every open content and counts them all as known, without the banner, as at a start: the
    /// next claim announces only what it opens.
    void OpenUnannounced();
    /// Announces the challenge bosses whose tabs the best stage has opened since the last look. A boss's lock opens
    /// with the bosses' window, but the banner names it only once its tab is open too.
    void AnnounceBossTabs();
    /// Opens every lock, whatever its content: the test mode's view.
    void SetTestMode();
    void AddOpenContentKeyList(const std::string& key);
    /// The text shown when a locked content is tapped; empty without a row.
    static std::string LockTxt(std::string_view key);
    /// Adds a lock made after the manager collected its list.
    void Register(Ref<LockBtn> lock);

    Ref<Node> UIRootObj;
    Ref<UIOpenContent> Widget_OpenContent;
    std::vector<Ref<LockBtn>> LockBtnList;
    std::vector<std::string> openContentKeyList;

private:
    void OnCreate() override;
    void OnStart() override;
    void CollectLocks();
    /// Notes every content open now; gives those that were not open at the last note, in table order. A challenge boss
    /// whose tab is still shut by the chapter is not counted open yet.
    std::vector<std::string> NoteOpenContents();

    /// The contents open at the last check, so that one without a lock on any button is announced too.
    std::vector<std::string> _knownOpen;
    /// The best stage at the last look for bosses' tabs; -1 before the first note of what is open.
    int _bossTabsLookedAt = -1;
};

}  // namespace vorlane
