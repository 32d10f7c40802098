#pragma once

#include <GLES3/gl3.h>

#include <initializer_list>
#include <map>
#include <string_view>
#include <vector>

namespace vorlane::gl {

/// The programs made from one pair of sources, each compiled on first use with the macros that its bits choose. They
/// die with the context.
class ProgramFamily {
public:
    /// `macros` are in the order of the bits, and `uniforms` in the order of the numbers given to Location.
    ProgramFamily(std::string_view vertexSource, std::string_view fragmentSource,
                  std::initializer_list<const char*> macros, std::initializer_list<const char*> uniforms);

    /// Makes a variant current. Throws std::runtime_error if it does not compile.
    void Use(unsigned bits);
    /// In the current variant; -1, which the device ignores, if it has no use for that uniform.
    GLint Location(int uniform) const { return current->locations[uniform]; }

    /// The device's compiler keeps what it compiles with, its built-in functions among them, several megabytes, until
    /// it is told to let them go. The end of a frame that built a variant does so; the next build makes them again.
    static void ReleaseCompiler();

private:
    struct Variant {
        GLuint program = 0;
        std::vector<GLint> locations;
    };

    Variant Build(unsigned bits) const;

    std::string_view vertexSource;
    std::string_view fragmentSource;
    std::vector<const char*> macros;
    std::vector<const char*> uniforms;
    std::map<unsigned, Variant> variants;
    const Variant* current = nullptr;
    /// Whether a variant was built since the compiler was last let go.
    static inline bool compiled = false;
};

}  // namespace vorlane::gl
