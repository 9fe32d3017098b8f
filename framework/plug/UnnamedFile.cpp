/*
 * Hands out files that have no name, by O_TMPFILE where the file system takes it, else by a create
 * and an immediate unlink.
 */
#include "framework/plug/UnnamedFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "framework/plug/TemporaryFiles.h"

std::string TemporaryFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir && *dir ? dir : "/tmp";
}

int OpenUnnamedFile(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  // These errors mean unnamed files are not supported here; another, such as EACCES or ENOSPC,
  // goes straight to the caller.
  if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) return fd;
  for (int attempt = 0; attempt < 64; ++attempt) {
    char name[kTemporaryNameSize];
    MakeTemporaryName(name);
    const std::string path = folder + "/" + name;
    // No signal may come between the create and the unlink, or the name
    // would stay behind.
    TemporaryFileSignalsHeld held;
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::unlink(path.c_str());
      return fd;
    }
    // Only a name already taken is worth another try.
    if (errno != EEXIST) return -1;
  }
  return -1;
}
