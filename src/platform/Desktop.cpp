/*
 * Starts helper programs without waiting for them, and only once the desktop has been declared
 * available. A detached thread waits for each child, so that none stays behind as a zombie.
 */
#include "platform/Desktop.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace vorlane {
namespace {

std::atomic<bool> desktopAvailable = false;

}  // namespace

void Desktop::SetAvailable(bool available) {
    desktopAvailable = available;
}

bool Desktop::IsAvailable() {
    return desktopAvailable;
}

bool Desktop::Launch(std::vector<std::string> command) {
    if (!IsAvailable() || command.empty()) return false;

    // The pointers borrow from command, which this function owns, so they hold through the spawn.
    std::vector<char*> arguments;
    for (std::string& argument : command) arguments.push_back(argument.data());
    arguments.push_back(nullptr);

    pid_t child = 0;
    if (posix_spawnp(&child, arguments.front(), nullptr, nullptr, arguments.data(), environ) != 0) return false;
    // A link's opener may last as long as the browser does.
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
    return true;
}

}  // namespace vorlane
