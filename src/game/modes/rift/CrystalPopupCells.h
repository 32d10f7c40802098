#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/RunState.h"
#include "engine/Component.h"
#include "engine/Layer.h"
#include "engine/render/Texture.h"
#include "game/foundation/records/RankerInfo.h"
#include "game/ui/cells/RankerRowCell.h"
#include "widgets/IReuseCellData.h"
#include "widgets/RecyclingCell.h"

namespace vorlane {

class Camera;
class CharProfileSlot;
class Grid;
class ItemSlot;
class Label;
class Sprite;

// The cells of the rift's hub. Their layouts are in UICrystalLayout.cpp.

/// One crystal stage of the shown boss tab: its strength or shared health, the boss, the stage's rewards, and the live
/// health bar or the line of its defeat.
class CrystalBossSlot : public Component {
public:
    static constexpr const char* HP_LABEL = "RaidHpTxt";
    static constexpr const char* HP_BAR_BG = "RaidHpBarBg";
    static constexpr const char* HP_BAR_FILL = "RaidHpBarFill";
    static constexpr float BAR_W = 250;
    static constexpr float BAR_H = 14;

    static Ref<CrystalBossSlot> Make(Ref<Node> list, int index);

    void SetViewStage(int tab, int stage, int curStage) { SetViewRange(tab, stage, stage, curStage); }
    void SetView(int tab, int floor, int curStage);
    void SetViewRange(int tab, int lo, int hi, int curStage);
    /// A non-empty `waiting` says why the health is not known yet, in its place.
    void SetRaidHp(double hp, double hpMax, bool show, const std::string& waiting = {});
    void SetKillText(const std::string& text);
    void SetReward(int stage, int dow);

    /// The strength shown for a stage: 1 to 5 stars, against the strongest of the ten.
    static int StarsOf(int stage);
    /// The band of a health bar: its colour code, by the share left.
    static std::string BandCode(double ratio);

    Ref<Label> StepTxt;
    Ref<Label> GoalTxt;
    Ref<Grid> RewardGrid;
    std::vector<Ref<ItemSlot>> RewardItems;
    Ref<Sprite> BossIcon;
    Ref<Sprite> BossTypeImg;
    Ref<Label> BossTypeTxt;
    Ref<Node> SelectObj;
    Ref<Sprite> Card;

private:
    void EnsureHpWidgets();

    Ref<Label> _hpTxt;
    Ref<Sprite> _hpBg, _hpFill;
};

/// One row of the rift's damage ranking.
class CrystalRankCellData : public IReuseCellData {
public:
    void Clear() override {
        info = nullptr;
        finisher = false;
    }
    std::shared_ptr<RankerInfo> info;
    bool finisher = false;
};

/// The cell of one ranker, the finisher on top marked as such; a tap opens the ranker's profile.
class CrystalRankSlot : public RankerRowCell {
public:
    static Ref<CrystalRankSlot> Make(Ref<Node> list, float width);

    void UpdateData(std::shared_ptr<IReuseCellData> cellData, int index) override;
    void SetRankerInfo(std::shared_ptr<RankerInfo> info);
    void ApplyFinisher();
    void OnClickSlot() override;

    /// The name line of a ranker: with a level only where its row carries experience, or for the player.
    static std::string NickLine(const RankerInfo& info, bool mine);
};

/// Lowers a tab's font until the tab's name fits on one line, never under the least size.
class CrystalTabLabelFit {
public:
    static constexpr int MIN_FONT = 16;
    static void Fit(Ref<Label> label, const std::string& name, bool secondLine);

private:
    static inline std::map<const void*, int> _base;
    static inline const bool kKept = RunState::Keep(_base);
};

/// The crystal of the current stage, turning slowly before the camera while the hub is open.
///
/// The hub covers the game camera's view with its panes, so the crystal lies on the interface's layer, which the game
/// camera leaves out, and a camera where the game camera stood draws it into the hub's stand (`SetStand`). The other
/// cameras that see that layer look at their own stages, far from the field.
class CrystalObject : public Component {
public:
    static constexpr float DIST = 7;
    static constexpr float VIEW_X = 0.26f;
    static constexpr float VIEW_Y = 0.45f;
    static constexpr float SPIN = 18;
    static constexpr int LAYER = Layer::Ui;

    static void Show();
    static void Hide();
    /// The key of the crystal shown for a stage: 1 to 10.
    static int KeyOf(int stage);
    static float ScaleOf(int key);
    static int ShownStage() { return _shownStage; }
    static Ref<Node> Shown() { return _inst; }
    /// The picture that the crystal is drawn into from the next `Show` on; none draws it nowhere.
    static void SetStand(TexturePtr texture) { _stand = std::move(texture); }
    /// The camera that draws the shown crystal into the stand, while both are there.
    static Ref<Camera> StandCamera() { return _eye; }

private:
    void OnFrame() override;
    /// From where the game camera stood, framed so that the crystal of the last stage just fills the stand.
    static void Watch(Vec3 eye, int key);

    static inline Ref<Node> _inst;
    static inline int _shownStage = -1;
    static inline TexturePtr _stand;
    static inline Ref<Camera> _eye;
    static inline const bool kKept = RunState::Keep(_inst, _shownStage, _stand, _eye);
};

}  // namespace vorlane
