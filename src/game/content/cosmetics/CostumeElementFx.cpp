#include "game/content/cosmetics/CostumeElementFx.h"

#include <algorithm>

#include "engine/render/ParticleSystem.h"
#include "game/app/settings/UISetting.h"
#include "game/battle/actors/AniEventListener.h"
#include "game/battle/actors/ObjectControl.h"
#include "game/battle/field/FxBudget.h"
#include "game/content/cosmetics/CostumeSignatureFx.h"

namespace vorlane {
namespace {

using Element = CostumeElementFx::Element;

struct ElementColors {
    Color main;
    Color hot;
};

constexpr std::pair<std::string_view, Element> COSTUME_ELEMENT[] = {
    {"810311", Element::Dark},    {"810312", Element::Fire},  {"810313", Element::Ice},      {"810314", Element::Azure},
    {"810315", Element::Crimson}, {"810316", Element::Steel}, {"810317", Element::Hellfire},
};

constexpr ElementColors COLORS[] = {
    {{0.62F, 0.28F, 1.0F}, {0.92F, 0.78F, 1.0F}},  // Dark
    {{1.0F, 0.42F, 0.08F}, {1.0F, 0.9F, 0.45F}},   // Fire
    {{0.5F, 0.84F, 1.0F}, {0.92F, 0.98F, 1.0F}},   // Ice
    {{0.18F, 0.42F, 1.0F}, {0.7F, 0.85F, 1.0F}},   // Azure
    {{0.9F, 0.12F, 0.1F}, {1.0F, 0.78F, 0.38F}},   // Crimson
    {{0.55F, 0.7F, 0.95F}, {0.9F, 0.95F, 1.0F}},   // Steel
    {{1.0F, 0.3F, 0.04F}, {1.0F, 0.7F, 0.25F}},    // Hellfire
};

const ElementColors* ColorsOf(Element e) {
    const int index = static_cast<int>(e);
    return index >= 1 && index <= 7 ? &COLORS[index - 1] : nullptr;
}

/// A colour over lifetime that changes nothing counts as switched off.
bool IsOn(const ColorSource& source) {
    return source.mode != ColorSource::Mode::Color || source.color != Color::White;
}

template <class Work>
void Quietly(Work&& work) {
    try {
        work();
    } catch (...) {
        // A broken effect must never stop a skill or a costume change.
    }
}

void CollectSystems(const Node& node, std::vector<Ref<ParticleSystem>>& out) {
    for (const Ref<ParticleSystem>& system : node.GetAll<ParticleSystem>()) out.push_back(system);
    for (const Node* child : node.ChildrenInPlace()) CollectSystems(*child, out);
}

}  // namespace

bool CostumeElementFx::Allowed() {
    if (FxBudget::LowSpec) return false;
    if (UISetting::Instance && !UISetting::canPlayEffect) return false;
    return !FxBudget::IsIdle();
}

Element CostumeElementFx::ElementOf(std::string_view costumeKey) {
    for (const auto& [key, element] : COSTUME_ELEMENT) {
        if (key == costumeKey) return element;
    }
    return Element::None;
}

Color CostumeElementFx::Main(Element e) {
    const ElementColors* colors = ColorsOf(e);
    return colors ? colors->main : Color::White;
}

Color CostumeElementFx::Hot(Element e) {
    const ElementColors* colors = ColorsOf(e);
    return colors ? colors->hot : Color::White;
}

Color CostumeElementFx::Recolor(Color c, Element e) {
    const float m = std::max({c.r, c.g, c.b});
    const float k = std::clamp(0.85F * m + 0.3F, 0.0F, 1.0F);
    const float h = std::clamp(3 * (m - 0.75F), 0.0F, 1.0F);
    const Color main = Main(e);
    const Color hot = Hot(e);
    const auto channel = [k, h](float mainValue, float hotValue) {
        const float dim = k * mainValue;
        return dim + h * (hotValue - dim);
    };
    return {channel(main.r, hot.r), channel(main.g, hot.g), channel(main.b, hot.b), c.a};
}

Gradient CostumeElementFx::Recolor(const Gradient& gradient, Element e) {
    Gradient result = gradient;
    for (auto& key : result.keys) key.value = Recolor(key.value, e);
    return result;
}

ColorSource CostumeElementFx::Recolor(const ColorSource& setting, Element e) {
    ColorSource result = setting;
    switch (setting.mode) {
        case ColorSource::Mode::Color: result.color = Recolor(setting.color, e); break;
        case ColorSource::Mode::Gradient:
        case ColorSource::Mode::RandomFromGradient: result.gradient = Recolor(setting.gradient, e); break;
        case ColorSource::Mode::TwoColors:
            result.color = Recolor(setting.color, e);
            result.otherColor = Recolor(setting.otherColor, e);
            break;
        case ColorSource::Mode::TwoGradients:
            result.gradient = Recolor(setting.gradient, e);
            result.otherGradient = Recolor(setting.otherGradient, e);
            break;
    }
    return result;
}

void CostumeElementFx::TintState::Capture() {
    _ps.clear();
    CollectSystems(*node, _ps);
    _start.clear();
    _life.clear();
    _lifeOn.clear();
    for (const Ref<ParticleSystem>& system : _ps) {
        _start.push_back(system->startColor);
        _life.push_back(system->colorOverLife);
        _lifeOn.push_back(IsOn(system->colorOverLife));
    }
}

void CostumeElementFx::TintState::Apply(Element e) {
    if (_ps.empty() || e == _applied) return;
    for (std::size_t i = 0; i < _ps.size(); ++i) {
        const Ref<ParticleSystem>& system = _ps[i];
        if (!system) continue;
        system->startColor = e == Element::None ? _start[i] : Recolor(_start[i], e);
        if (_lifeOn[i]) system->colorOverLife = e == Element::None ? _life[i] : Recolor(_life[i], e);
    }
    _applied = e;
}

void CostumeElementFx::TintState::OnDestroy() {
    std::erase(_mine, Ref<TintState>(this));
}

void CostumeElementFx::OnCostumeChanged(Ref<ObjectControl> ctl, const std::string& costumeKey) {
    Quietly([&] {
        if (!ctl || ctl->ObjectType != OBJ_TYPE::PLAYER || !ctl->listener) return;
        CostumeSignatureFx::Attach(ctl, costumeKey);

        Element tint = Element::None;
        const Element element = ElementOf(costumeKey);
        if (element != Element::None) {
            const Ref<CostumeElementFx> fx = ctl->listener->node->GetOrAdd<CostumeElementFx>();
            fx->element = element;
            fx->_allowedSeen = Allowed();
            tint = fx->_allowedSeen ? element : Element::None;
        }
        RetintAll(tint);
    });
}

void CostumeElementFx::Tint(Ref<ObjectControl> ctl, Ref<Node> effect) {
    Quietly([&] {
        if (!effect || !ctl) return;
        Element element = Element::None;
        const bool hero = ctl->ObjectType == OBJ_TYPE::PLAYER;
        if (hero) {
            CostumeSignatureFx::OnEffect(ctl);
            const Ref<CostumeElementFx> fx = ctl->listener ? ctl->listener->node->Get<CostumeElementFx>() : nullptr;
            if (fx && Allowed()) element = fx->element;
        } else if (!_everTinted) {
            return;
        }

        Ref<TintState> state = effect->Get<TintState>();
        if (!state) {
            if (element == Element::None) return;
            state = effect->Add<TintState>();
            state->Capture();
            _everTinted = true;
        }
        state->Apply(element);
        if (hero && std::ranges::find(_mine, state) == _mine.end()) _mine.push_back(state);
    });
}

void CostumeElementFx::Untint(Ref<Node> effect) {
    if (!effect || !_everTinted) return;
    const Ref<TintState> state = effect->Get<TintState>();
    if (!state) return;
    state->Apply(Element::None);
    std::erase(_mine, state);
}

void CostumeElementFx::RetintAll(Element element) {
    if (_mine.empty()) return;
    _tmp = _mine;
    for (const Ref<TintState>& state : _tmp) {
        if (!state) {
            std::erase(_mine, state);
        } else {
            state->Apply(element);
        }
    }
    _tmp.clear();
}

void CostumeElementFx::OnLateFrame() {
    // The remembered effects follow the switch within a frame.
    const bool allowed = Allowed();
    if (allowed == _allowedSeen) return;
    _allowedSeen = allowed;
    if (element != Element::None) RetintAll(allowed ? element : Element::None);
}

}  // namespace vorlane
