#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/plug/ReplacingFile.h"

// Whole-file reads for the preset files; their writes go through
// WriteFileReplacing (ReplacingFile.h), so that a failed write leaves an
// existing file as it was.
//
// A read opens only regular files and refuses one above maxSize without
// reading it; reason, when given, gets why a read failed ("No such file or
// directory", "not a regular file", ...).
inline constexpr size_t kMaxPresetFileSize = size_t{1} << 20;

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path,
                                                  size_t maxSize = kMaxPresetFileSize,
                                                  std::string* reason = nullptr);
