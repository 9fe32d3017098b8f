#pragma once
#include <string>

// The folder for temporary files that belong to no folder of their own:
// TMPDIR, else /tmp.
std::string TemporaryFolder();

// An unnamed file open for reading and writing in folder: it has no name to
// leave behind, whatever ends the process. Where the file system has no
// unnamed files, a named one removed at once. Answers the descriptor, or -1
// with errno set.
int OpenUnnamedFile(const std::string& folder);
