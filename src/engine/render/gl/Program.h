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
    /// The device's compiler may be a library of its own, as a software device's is: tens of megabytes of code that
    /// run only while it builds, but that stay in the process's resident memory once they have run. Hands those pages
    /// back to the system's file cache, whence the next build reads them again at a minor fault each; nothing where
    /// the compiler is not such a library. The driver builds variants of its own as it first meets a state, not only
    /// when a program is built here, so this is asked at intervals.
    static void LetCompilerCodeGo();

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
