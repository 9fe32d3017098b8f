#pragma once

#include "ImageTable.h"

#include <filesystem>
#include <string>
#include <vector>

namespace imagegen {

// Draws every frame of the image into one strip and writes it as a PNG. Returns an
// empty string on success, else what went wrong.
std::string writeImage(const EditorImage& image, const std::filesystem::path& folder);

// Reads every image of the table back from the folder and compares it with the
// table. Returns one line per problem; empty when every image is as the table says.
std::vector<std::string> checkImages(const std::filesystem::path& folder);

}  // namespace imagegen
