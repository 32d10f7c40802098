#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/OrderedMap.h"
#include "engine/Component.h"
#include "engine/render/Color.h"

namespace vorlane {

class Label;
class ObjectControl;
class Sprite;
class Widget;
namespace Tables {
struct BuffData;
}

/// The timed buffs and debuffs on each side of an arena battle, hero, mercenary and pet together, as a row of icons
/// with the time left; a tapped icon opens its details. It looks ten times a second while the arena is played, and
/// shows nothing otherwise.
class ArenaBuffBar : public Component {
public:
    static constexpr int MAX_PER_LINE = 8;
    static constexpr float LINE_STEP = 46;
    static constexpr float REFRESH = 0.1f;
    static constexpr int kGemAtkSender = 36;
    static constexpr int kGemDefSender = 37;

    struct Slot {
        Ref<Node> go;
        Ref<Sprite> icon;
        Ref<Label> time;
        Ref<Widget> frame;
        std::uint64_t key = 0;
        int sec = -1;
    };

    struct Row {
        Ref<Node> root;
        float step = 38;
        bool rightToLeft = false;
        std::vector<Slot> slots;
    };

    struct Entry {
        std::uint64_t key = 0;
        int skillKey = 0;
        Ref<ObjectControl> caster;
        bool debuff = false;
        bool gem = false;
        float remain = -1;
        std::vector<int> buffKeys;
        std::vector<float> offsets;

        std::int32_t Sig() const;
    };

    /// Builds both rows, under the arena's bars, and the detail popup.
    static Ref<ArenaBuffBar> Build(Ref<Node> bar);

    Row my;
    Row enemy;
    Ref<Node> slotTemplate;
    Color buffColor{0.35f, 0.95f, 0.45f, 1};
    Color debuffColor{1, 0.32f, 0.3f, 1};
    Ref<Node> popup;
    Ref<Sprite> popBg;
    int popPadBottom = 14;
    Ref<Sprite> popIcon;
    Ref<Widget> popFrame;
    Ref<Label> popName;
    Ref<Label> popCaster;
    Ref<Label> popDesc;
    Ref<Label> popTime;

    // ---- Steps, public for the tests ----

    /// Looks again now, whatever the time.
    void Poll(float now);
    void OnSlot(const Slot& slot, bool mine);
    void ClosePopup();
    bool Live() const { return _live; }
    std::uint64_t PopKey() const { return _popKey; }
    const OrderedMap<std::uint64_t, Entry*>& Entries(bool mine) const { return mine ? _myNow : _enemyNow; }
    const std::vector<std::uint64_t>& Order(bool mine) const { return mine ? _myOrder : _enemyOrder; }

    static std::uint64_t KeyOf(const ObjectControl* caster, int senderKey);
    static bool IsGemSender(int key) { return key == kGemAtkSender || key == kGemDefSender; }
    static int Tenths(float seconds);
    std::string TimeText(int tenths);
    static std::string GemIcon(int sender);
    /// Lightens the dark colour tags of a description, which would not read on the popup.
    static std::string LightenDark(std::string_view text);
    static std::string BuffDesc(const Tables::BuffData* row, float offset, int level, float awake, float petMul);

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnClickSlot(Ref<Node> source);

    void ClearRow(Row& row, OrderedMap<std::uint64_t, Entry*>& now, std::vector<std::uint64_t>& order);
    void Collect(const std::array<Ref<ObjectControl>, 3>& units, bool enemyRow, OrderedMap<std::uint64_t, Entry*>& now,
                 std::vector<std::uint64_t>& order);
    void Draw(Row& row, const OrderedMap<std::uint64_t, Entry*>& now, const std::vector<std::uint64_t>& order);
    Slot& NewSlot(Row& row, bool mine);
    void RefreshPopup();
    void FillPopup(const Entry& entry, bool mine);
    void FillGemPopup(const Entry& entry);
    void FitPopup(const Entry& entry);
    void WritePopupTime(const Entry& entry);
    Entry* TakeSpare();
    void Recycle(Entry* entry);

    OrderedMap<std::uint64_t, Entry*> _myNow;
    OrderedMap<std::uint64_t, Entry*> _enemyNow;
    std::vector<std::uint64_t> _myOrder;
    std::vector<std::uint64_t> _enemyOrder;
    std::vector<std::shared_ptr<Entry>> _owned;
    std::vector<Entry*> _spare;
    std::array<Ref<ObjectControl>, 3> _units;
    float _nextAt = 0;
    bool _live = false;
    std::uint64_t _popKey = 0;
    bool _popMine = false;
    std::int32_t _popSig = 0;
    int _popSec = -1;
    std::vector<const Entry*> _drawBuff;
    std::vector<const Entry*> _drawDebuff;
    std::string _timeFmt;
};

}  // namespace vorlane
