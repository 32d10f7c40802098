#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace vorlane {

/// An open file of the operating system, closed with this object. Tests false when opening failed.
class FileHandle {
public:
    FileHandle() = default;
    /// A file that is created is for its owner only, and no program started later inherits it.
    FileHandle(const std::string& path, int flags) : descriptor(::open(path.c_str(), flags | O_CLOEXEC, 0600)) {}
    FileHandle(FileHandle&& other) noexcept : descriptor(std::exchange(other.descriptor, -1)) {}
    FileHandle& operator=(FileHandle other) noexcept {
        std::swap(descriptor, other.descriptor);
        return *this;
    }
    ~FileHandle() {
        if (*this) ::close(descriptor);
    }

    explicit operator bool() const { return descriptor >= 0; }
    int Descriptor() const { return descriptor; }

private:
    int descriptor = -1;
};

}  // namespace vorlane
