// Writes what the headers of the resource folder's sounds say, which the game takes in place of reading each file's.
// vorlane-sound-headers RESOURCE_FOLDER

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/Resources.h"
#include "engine/audio/Audio.h"

// Collects the sound headers as one text listing and puts it in place through a temporary file, so
// that a failed write leaves the previous listing untouched.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorlane-sound-headers RESOURCE_FOLDER\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = argv[1];
    vorlane::Resources::SetFolder(folder);
    const std::string listing = vorlane::Sound::HeaderListing();
    const fs::path target = folder / "Sound/headers.tsv";
    const fs::path staged = folder / "Sound/headers.tsv.tmp";
    {
        // The inner block closes the stream before the rename. The explicit flush brings out
        // errors that buffering would otherwise hide until the destructor, where they would go
        // unnoticed.
        std::ofstream out(staged, std::ios::binary | std::ios::trunc);
        if (!(out << listing) || !out.flush()) {
            std::fprintf(stderr, "vorlane-sound-headers: %s could not be written\n", staged.c_str());
            return 1;
        }
    }
    std::error_code error;
    fs::rename(staged, target, error);
    if (error) {
        std::fprintf(stderr, "vorlane-sound-headers: %s: %s\n", target.c_str(), error.message().c_str());
        return 1;
    }
    // Counts newlines, so the number is right as long as each sound takes one line of the listing.
    std::printf("vorlane-sound-headers: %zu sounds\n",
                static_cast<std::size_t>(std::count(listing.begin(), listing.end(), '\n')));
    return 0;
}
