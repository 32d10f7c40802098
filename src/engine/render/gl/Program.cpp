/*
 * Builds GLSL programs on demand, one for each set of macro bits asked for, and keeps them in a
 * map for later draws. `Use` finds or builds a variant and makes it current; `Location` then reads
 * that variant's table, so `Use` has to come first. A flag shared by all families records whether
 * anything was compiled since the last release.
 */
#include "engine/render/gl/Program.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/render/gl/GpuResources.h"

namespace vorlane::gl {
namespace {

void AttachStage(GLuint program, GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);

    GLint compiled = 0;
    std::array<char, 2048> log{};
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
    // An attached shader is only marked here; GL frees it once the program lets go of it.
    glDeleteShader(shader);
    if (!compiled) throw std::runtime_error(std::string("A shader does not compile: ") + log.data());
}

void Link(GLuint program) {
    // Locations take effect at the link, so they are bound before it. The same numbers in every
    // variant let one vertex layout serve them all.
    glBindAttribLocation(program, kPosition, "aPosition");
    glBindAttribLocation(program, kNormal, "aNormal");
    glBindAttribLocation(program, kUv, "aUv");
    glBindAttribLocation(program, kColor, "aColor");
    glBindAttribLocation(program, kSkin, "aSkin");
    glBindAttribLocation(program, kOutlineColor, "aOutlineColor");
    glBindAttribLocation(program, kStyle, "aStyle");
    glLinkProgram(program);

    GLint linked = 0;
    std::array<char, 2048> log{};
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    glGetProgramInfoLog(program, log.size(), nullptr, log.data());
    if (!linked) throw std::runtime_error(std::string("A shader does not link: ") + log.data());
}

}  // namespace

// The sources and names are kept as views and pointers, and `Build` reads them at a later `Use`:
// the text must outlive the family.
ProgramFamily::ProgramFamily(std::string_view vertexSource, std::string_view fragmentSource,
                             std::initializer_list<const char*> macros, std::initializer_list<const char*> uniforms)
    : vertexSource(vertexSource), fragmentSource(fragmentSource), macros(macros), uniforms(uniforms) {}

void ProgramFamily::Use(unsigned bits) {
    auto found = variants.find(bits);
    if (found == variants.end()) found = variants.emplace(bits, Build(bits)).first;
    // Map nodes stay in place as others are added, so this pointer outlasts later builds.
    current = &found->second;
    glUseProgram(current->program);
}

void ProgramFamily::ReleaseCompiler() {
    if (std::exchange(compiled, false)) glReleaseShaderCompiler();
}

ProgramFamily::Variant ProgramFamily::Build(unsigned bits) const {
    compiled = true;
    // What a flat pass hands on is the same at every depth, so the device need not correct it for perspective:
    // `SCREEN_SPACE` says so where it can be said.
    std::string head =
        "#version 300 es\n"
        "#extension GL_NV_shader_noperspective_interpolation : enable\n"
        "#ifdef GL_NV_shader_noperspective_interpolation\n"
        "#define SCREEN_SPACE noperspective\n"
        "#else\n"
        "#define SCREEN_SPACE\n"
        "#endif\n"
        "precision highp float;\n";
    // Each macro is defined, as 0 or 1, because GLSL ES rejects an undefined name in `#if`. Bits 5
    // set macros 0 and 2 to 1 and the others to 0.
    for (std::size_t i = 0; i < macros.size(); ++i) {
        head += std::string("#define ") + macros[i] + (bits >> i & 1 ? " 1\n" : " 0\n");
    }

    Variant variant{glCreateProgram()};
    AttachStage(variant.program, GL_VERTEX_SHADER, head + std::string(vertexSource));
    AttachStage(variant.program, GL_FRAGMENT_SHADER, head + std::string(fragmentSource));
    Link(variant.program);
    for (const char* uniform : uniforms) variant.locations.push_back(glGetUniformLocation(variant.program, uniform));

    // Samplers are named after their texture unit.
    glUseProgram(variant.program);
    // Samplers start at unit 0, so `uTexture0` needs no line here. The program must be in use,
    // since glUniform1i writes to the current one.
    glUniform1i(glGetUniformLocation(variant.program, "uTexture1"), 1);
    glUniform1i(glGetUniformLocation(variant.program, "uTexture2"), 2);
    return variant;
}

}  // namespace vorlane::gl
