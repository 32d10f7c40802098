// vorlane-rows RESOURCES: writes the image of each table document's rows under the resource folder, in place of the
// images that were there. A document that does not stream into rows gets none, and is read as it stands.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "engine/Resources.h"
#include "game/foundation/tables/DataTableLoader.h"
#include "game/foundation/tables/RowImage.h"

namespace fs = std::filesystem;
using namespace vorlane;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: vorlane-rows RESOURCES\n";
        return 2;
    }
    Resources::SetFolder(argv[1]);
    const fs::path images = fs::path(argv[1]) / Tables::RowImagePathOf("ScriptTables/DataTables/x");
    fs::remove_all(images.parent_path());

    int written = 0;
    for (const std::string& path : Resources::List("ScriptTables/DataTables")) {
        std::optional<std::string> text = Resources::Read(path + ".json");
        if (!text) text = Resources::Read(path);
        if (!text) {
            std::cerr << "vorlane-rows: " << path << " cannot be read\n";
            return 1;
        }
        const std::optional<std::string> image = DataTableLoader::RowImageOf(*text);
        if (!image) continue;
        const fs::path target = fs::path(argv[1]) / Tables::RowImagePathOf(path);
        fs::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(image->data(), static_cast<std::streamsize>(image->size()));
        if (!out.flush()) {
            std::cerr << "vorlane-rows: " << target << " cannot be written\n";
            return 1;
        }
        ++written;
    }
    std::cout << "vorlane-rows: " << written << " images\n";
    return 0;
}
