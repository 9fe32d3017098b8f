#pragma once
#include <string>

// File access of the text presets: paths come from the file dialog and are
// opened as plain files, nothing else. Saves go through the framework's
// WriteFileReplacing (framework/plug/ReplacingFile.h).

enum class ReadResult { kOk, kCannotOpen, kTooLarge };

// Reads a whole regular file as raw bytes, refusing one larger than
// maxBytes without reading it (kCannotOpen for anything but a regular file).
ReadResult ReadFileLimited(const std::string& path, size_t maxBytes, std::string& bytes);
