// imagegen: draws the editor's images.
//
//   imagegen OUTPUT_FOLDER           writes every image of the table into the folder
//   imagegen --check IMAGE_FOLDER    verifies that the folder holds every image, that
//                                    each decodes and has the table's size and frames

#include "ImageFiles.h"
#include "ImageTable.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace {

int usage() {
    std::fprintf(stderr, "usage: imagegen OUTPUT_FOLDER\n       imagegen --check IMAGE_FOLDER\n");
    return 2;
}

int generate(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "imagegen: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
        return 1;
    }
    int failures = 0;
    for (const imagegen::EditorImage& image : imagegen::editorImages()) {
        const std::string error = imagegen::writeImage(image, folder);
        if (!error.empty()) {
            std::fprintf(stderr, "imagegen: %s\n", error.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

int check(const std::filesystem::path& folder) {
    const auto problems = imagegen::checkImages(folder);
    for (const auto& problem : problems) std::fprintf(stderr, "imagegen --check: %s\n", problem.c_str());
    if (problems.empty())
        std::printf("imagegen --check: all %zu images present and of the expected size\n",
                    imagegen::editorImages().size());
    return problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string_view(argv[1]).substr(0, 1) != "-") return generate(argv[1]);
    if (argc == 3 && std::string_view(argv[1]) == "--check") return check(argv[2]);
    return usage();
}
