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
// A read refuses a file above maxSize without holding it; reason, when
// given, gets why a read failed ("No such file or directory", "it is a
// folder", "not a regular file", ...). It opens only regular files, or with
// kStreamsToo a pipe (a FIFO, a process substitution) or a device as well:
// those are read to their end, one byte past the limit at most, and a FIFO
// is waited on until a writer opens it, as any reader of one waits.
inline constexpr size_t kMaxPresetFileSize = size_t{1} << 20;

enum class FileKinds { kRegularOnly, kStreamsToo };

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path,
                                                  size_t maxSize = kMaxPresetFileSize,
                                                  std::string* reason = nullptr,
                                                  FileKinds kinds = FileKinds::kRegularOnly);
