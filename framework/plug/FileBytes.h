#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Whole-file reads and replacing writes for the preset files.
//
// A read opens only regular files and refuses one above maxSize without
// reading it. A write goes to a new temporary file in the target's folder
// that is renamed over the target once it is complete, so a failed write
// leaves an existing file as it was.
inline constexpr size_t kMaxPresetFileSize = size_t{1} << 20;

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path,
                                                  size_t maxSize = kMaxPresetFileSize);
bool WriteFileReplacing(const std::string& path, const uint8_t* data, size_t size);
