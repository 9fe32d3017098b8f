#pragma once
#include <string>

// File access of the text presets: paths come from the file dialog and are
// opened as plain files, nothing else.

// Writes bytes to a new file next to path and renames it over path, so that
// a failed save leaves any file already there as it was. Answers false for
// an empty path or when the folder cannot be written.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);

enum class ReadResult { kOk, kCannotOpen, kTooLarge };

// Reads a whole regular file as raw bytes, refusing one larger than
// maxBytes without reading it (kCannotOpen for anything but a regular file).
ReadResult ReadFileLimited(const std::string& path, size_t maxBytes, std::string& bytes);
