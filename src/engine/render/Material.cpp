/*
 * Keeps the table of shaders and reads and writes material values by property name. Both Material
 * and MaterialOverrides go through the finders of SurfaceValues, so a name means the same field in
 * either. A material holds its values itself but only points to its shader, which lives in the
 * table. Overrides stay a list of names and values until ApplyTo writes them over a set of values.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <deque>

namespace vorlane {
namespace {

// These index the list in `Shaders`, so both must keep the same order.
enum BuiltIn { kLit, kUnlit, kTransparent, kGlow, kDissolve };

// A deque, because adding at its end leaves the existing elements where they are: references that
// were handed out, and the pointers in materials, stay valid when Define adds a shader. A vector
// could move them all.
std::deque<Shader>& Shaders() {
    static std::deque<Shader> shaders{
        {.name = "Lit", .lit = true},
        {.name = "Unlit"},
        {.name = "Transparent", .blended = true, .twoSided = true},
        {.name = "Glow", .blended = true, .twoSided = true, .glows = true},
        {.name = "Dissolve", .lit = true, .dissolves = true},
    };
    return shaders;
}

bool IsBaseMap(std::string_view property) {
    return property == "_BaseMap" || property == "_MainTex";
}

/// The newest entry goes last, so that it wins over an older one under another name of the same field.
template <class Value>
void Assign(std::vector<std::pair<std::string, Value>>& entries, std::string_view property, Value value) {
    // Erasing and appending matters where a field has two names. After "_Color", "_BaseColor" and
    // "_Color" again, overwriting in place would leave "_BaseColor" last, and ApplyTo would end
    // with that older value.
    std::erase_if(entries, [&](const auto& entry) { return entry.first == property; });
    entries.emplace_back(property, value);
}

}  // namespace

// The pointer leads into this object, so it lasts no longer than the object does, and writing
// through it changes the value. Callers must expect null for a name that is not listed.
float* SurfaceValues::FindFloat(std::string_view name) {
    if (name == "_Flash") return &flash;
    if (name == "_Rim") return &rim;
    if (name == "_Additive") return &additive;
    if (name == "_DissolveValue") return &dissolve;
    if (name == "_DissolveScale") return &dissolveScale;
    if (name == "_EdgeWidth") return &edgeWidth;
    return nullptr;
}

Color* SurfaceValues::FindColor(std::string_view name) {
    if (name == "_BaseColor" || name == "_Color") return &color;
    if (name == "_EmissionColor") return &emission;
    if (name == "_EdgeColor") return &edgeColor;
    return nullptr;
}

const Shader& Shader::Lit() {
    return Shaders()[kLit];
}

const Shader& Shader::Unlit() {
    return Shaders()[kUnlit];
}

const Shader& Shader::Transparent() {
    return Shaders()[kTransparent];
}

const Shader& Shader::Glow() {
    return Shaders()[kGlow];
}

const Shader& Shader::Dissolve() {
    return Shaders()[kDissolve];
}

const Shader& Shader::Define(std::string name, const Shader& base) {
    // A known name returns the shader already there, and `base` is ignored even if its flags
    // differ.
    if (const Shader* known = Find(name)) return *known;
    Shader& shader = Shaders().emplace_back(base);
    shader.name = std::move(name);
    return shader;
}

const Shader* Shader::Find(std::string_view name) {
    const auto found = std::ranges::find(Shaders(), name, &Shader::name);
    return found == Shaders().end() ? nullptr : &*found;
}

// The queue is chosen from the shader only here and can be changed afterwards. The shader is kept
// by address and must outlive the material, as those in the table do.
Material::Material(const Shader& shader, std::string name)
    : name(std::move(name)),
      renderQueue(shader.blended ? RenderQueues::kTransparent : RenderQueues::kGeometry),
      shader(&shader) {}

bool Material::HasProperty(std::string_view property) const {
    // Only the name counts: the answer is the same for every material, whatever its shader uses.
    // The probe is there because the finders are not const.
    SurfaceValues probe;
    return IsBaseMap(property) || probe.FindFloat(property) || probe.FindColor(property);
}

void Material::SetFloat(std::string_view property, float value) {
    if (float* field = values.FindFloat(property)) *field = value;
}

float Material::GetFloat(std::string_view property) const {
    // The finders give writable pointers and are not const, so a const material searches a copy.
    SurfaceValues copy = values;
    const float* field = copy.FindFloat(property);
    return field ? *field : 0;
}

void Material::SetColor(std::string_view property, Color value) {
    if (Color* field = values.FindColor(property)) *field = value;
}

Color Material::GetColor(std::string_view property) const {
    SurfaceValues copy = values;
    const Color* field = copy.FindColor(property);
    return field ? *field : Color::Clear;
}

void Material::SetTexture(std::string_view property, TexturePtr value) {
    if (IsBaseMap(property)) baseMap = std::move(value);
}

TexturePtr Material::GetTexture(std::string_view property) const {
    return IsBaseMap(property) ? baseMap : nullptr;
}

void MaterialOverrides::SetFloat(std::string_view property, float value) {
    Assign(floats, property, value);
}

void MaterialOverrides::SetColor(std::string_view property, Color value) {
    Assign(colors, property, value);
}

void MaterialOverrides::Clear() {
    floats.clear();
    colors.clear();
}

// Writes in the order of setting, so the last of two names for one field wins. It changes what it
// is given: pass a copy of a shared material's values to leave the material as it is.
void MaterialOverrides::ApplyTo(SurfaceValues& values) const {
    for (const auto& [property, value] : floats) {
        if (float* field = values.FindFloat(property)) *field = value;
    }
    for (const auto& [property, value] : colors) {
        if (Color* field = values.FindColor(property)) *field = value;
    }
}

}  // namespace vorlane
