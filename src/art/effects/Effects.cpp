/*
 * Registers the effect templates and some shader names, and builds templates from the effects
 * recipes when their paths are asked for. ProvideListed answers for paths that a template recipe
 * spells out, ProvideSlot for those that follow from a model's attacks line, and both end in an
 * EffectBuilder. ModelList and AllPaths form their model paths from the same slot table that
 * ProvideSlot searches, so the two sides agree. Install has to run before a template is asked for.
 */
#include "art/effects/Effects.h"

#include <algorithm>
#include <array>

#include "art/effects/EffectBuilder.h"
#include "art/kit/MeshBuilder.h"
#include "engine/Resources.h"
#include "engine/render/Renderer.h"

namespace vorlane::art {
namespace {

constexpr std::string_view kSkillFolder = "Effect/Skill/";

/// One place in a model's list of effects: its key in an `attacks` line, and how its template's name ends.
struct Slot {
    std::string_view key;
    std::string_view suffix;
};

// The order matters: a slot's place here is its index in ModelList, and HeroList adds slots 7 and
// 8 behind these.
constexpr Slot kSlots[] = {
    {"attack", "_Atk_FX"},
    {"hit", "_Atk_Hit_FX"},
    {"missile", "_Atk_Missile_FX"},
    {"skill", "_Skill01_FX"},
    {"skillHit", "_Skill01_Hit_FX"},
    {"skillMissile", "_Skill01_Missile_FX"},
    {"skillTarget", "_Skill01_Target_FX"},
};

const RecipeBook& Book() {
    return RecipeBook::Open("effects");
}

// For kind Pet, model Fox and the first slot this gives Model/Pet/Fox/Effect/Fox_Atk_FX.
std::string SlotPath(std::string_view kind, std::string_view model, const Slot& slot) {
    const std::string name(model);
    return "Model/" + std::string(kind) + '/' + name + "/Effect/" + name + std::string(slot.suffix);
}

/// Builds "Name" or "Name*1.5" (at that size) in the element of the line that asks for it.
void BuildNamed(Ref<Node> root, std::string_view effect, const Recipe& user) {
    // Without a star, find gives npos, which min turns into the full length, so the whole text is
    // the name. Slash*1.5 gives the name Slash and the scale 1.5.
    const std::size_t star = std::min(effect.find('*'), effect.size());
    Recipe use = user;
    use.kind = "use";
    use.words = {std::string(effect.substr(0, star))};
    // The caller's own keys are dropped here; its element still counts, through the palette of the
    // builder below.
    use.values = {{"scale", star < effect.size() ? std::string(effect.substr(star + 1)) : "1"}};

    // The size goes on a child, because those who play an effect set its root's scale themselves.
    Recipe scaled = user;
    scaled.children = {use};
    const Recipe& plain = Book().Get("effect", use.Name(), user);
    EffectBuilder(EffectBuilder::PaletteFor(user)).Build(root, star < effect.size() ? scaled : plain);
}

bool ProvideListed(std::string_view path, Ref<Node> root) {
    const Recipe* recipe = Book().Find("template", path);
    if (!recipe) return false;
    recipe->Expect("element is", 1);
    if (recipe->Has("is")) {
        BuildNamed(root, recipe->Text("is"), *recipe);
    } else {
        EffectBuilder(EffectBuilder::PaletteFor(*recipe)).Build(root, *recipe);
    }
    return true;
}

bool ProvideSlot(std::string_view path, Ref<Node> root) {
    const std::size_t end = path.find("/Effect/");
    // Only the model's name is looked up: Model/Pet/Fox/Effect/Fox_Atk_FX is cut to Model/Pet/Fox
    // and then to Fox.
    const Recipe* attacks = end == path.npos ? nullptr : Book().Find("attacks", Resources::NameOf(path.substr(0, end)));
    if (!attacks) return false;
    attacks->Expect("kind element attack hit missile skill skillHit skillMissile skillTarget", 1);

    for (const Slot& slot : kSlots) {
        // Any kind will do, since mercenaries also fight as monsters.
        if (!attacks->Has(slot.key) || Resources::NameOf(path) != attacks->Name() + std::string(slot.suffix)) continue;
        BuildNamed(root, attacks->Text(slot.key), *attacks);
        return true;
    }
    // A known model whose line has no key for this slot is turned down too.
    return false;
}

MaterialPtr IndicatorMaterial() {
    // The result of Find is dereferenced at once, so Install must have defined the shader's name
    // before an indicator is built.
    auto material = std::make_shared<Material>(*Shader::Find("Shaders/SkillRangeUnlit"), "SkillRange");
    material->values.color = {1, 0.6f, 0.2f, 0.38f};
    return material;
}

void BuildBarIndicator(Ref<Node> root) {
    // The bar is shown at half its height.
    constexpr float kLift = 0.14f;
    MeshBuilder builder;
    builder.Face(std::array<Vec3, 4>{{{-0.5f, kLift, 0}, {-0.5f, kLift, 1}, {0.5f, kLift, 1}, {0.5f, kLift, 0}}});
    root->Add<MeshRenderer>(builder.Build("SkillBar"), IndicatorMaterial());
}

void BuildSectorIndicator(Ref<Node> root) {
    root->Add<MeshRenderer>(nullptr, IndicatorMaterial());
    // The same height as the bar has once its 0.14 is halved.
    root->SetLocalPosition({0, 0.07f, 0});
}

}  // namespace

void Effects::Install() {
    Shader::Define("Custom/MonsterDissolve", Shader::Dissolve());
    Shader::Define("Shaders/SkillRangeUnlit", Shader::Transparent());
    // The costume effects: particles, flames and energy wings glow.
    Shader::Define("Particles/Unlit", Shader::Glow());
    Shader::Define("ZR/FlameReal", Shader::Glow());
    Shader::Define("ZR/WingFireCore", Shader::Glow());
    Shader::Define("Custom/EnergyWing", Shader::Transparent());
    Resources::AddTemplateProvider("", ProvideListed);
    Resources::AddTemplateProvider("Model/", ProvideSlot);
    Resources::AddTemplate(kSectorIndicator, BuildSectorIndicator);
    Resources::AddTemplate(kBarIndicator, BuildBarIndicator);
}

std::vector<Ref<Node>> Effects::ModelList(std::string_view kind, std::string_view model) {
    std::vector<Ref<Node>> list;
    // An entry goes in whatever Template gives back; leaving one out would shift the slots after
    // it.
    for (const Slot& slot : kSlots) list.push_back(Resources::Template(SlotPath(kind, model, slot)));
    return list;
}

bool Effects::HasAttacks(std::string_view model) {
    return Book().Find("attacks", model) != nullptr;
}

std::vector<Ref<Node>> Effects::HeroList() {
    std::vector<Ref<Node>> list = ModelList("Characters", "Hero");
    list.push_back(Resources::Template("Effect/CommonEffect/Death_none"));
    list.push_back(Resources::Template("Effect/CommonEffect/Hit_Slash_Boss_FX"));
    // These follow from index 9, in the order in which the book gives its template recipes.
    for (const Recipe* recipe : Book().All("template")) {
        const std::string& path = recipe->Name();
        if (path.starts_with(kSkillFolder)) list.push_back(Resources::Template(path));
    }
    return list;
}

std::vector<std::string> Effects::AllPaths() {
    std::vector<std::string> paths{kSectorIndicator, kBarIndicator};
    for (const Recipe* recipe : Book().All("template")) paths.push_back(recipe->Name());
    for (const Recipe* attacks : Book().All("attacks")) {
        for (const Slot& slot : kSlots) {
            // Unlike ModelList, this leaves out the slots that the line has no key for.
            if (attacks->Has(slot.key))
                paths.push_back(SlotPath(attacks->Text("kind", "Monster"), attacks->Name(), slot));
        }
    }
    return paths;
}

}  // namespace vorlane::art
