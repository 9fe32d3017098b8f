#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "framework/plug/ReplacingFile.h"

// The files a run writes, held back until the run has all of them ready:
// each is written in full to its temporary file by Prepare, and only
// CommitAll puts them in place, so a run that fails on the way leaves every
// file it names as it was. CommitAll does nothing but renames, which fail
// only when the file system changes under the run (a folder removed), and
// holds the terminating signals from the first rename to the last: a signal
// then ends the run with every file new, never with some new and some old.
// Files not committed are removed with the set.
class PendingFiles {
 public:
  // False with "cannot write 'PATH': REASON" in error.
  bool Prepare(const std::string& path, const void* data, size_t size, std::string& error);
  // In the order prepared; stops at the first failure. A caller that puts
  // other files in place with these holds the signals across all of them
  // (TemporaryFileSignalsHeld).
  bool CommitAll(std::string& error);

 private:
  std::vector<std::unique_ptr<ReplacingFile>> mFiles;
};
