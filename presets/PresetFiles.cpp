#include "presets/PresetFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

ReadResult ReadFileLimited(const std::string& path, size_t maxBytes, std::string& bytes) {
  bytes.clear();
  if (path.empty()) return ReadResult::kCannotOpen;
  // Non-blocking, so that a named pipe or a device does not hang the editor
  // before it is refused as not a regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return ReadResult::kCannotOpen;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return ReadResult::kCannotOpen;
  }
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return ReadResult::kTooLarge;
  }
  // A file still growing may pass the size check: read at most one byte
  // past the limit.
  char buffer[4096];
  ReadResult result = ReadResult::kOk;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result = ReadResult::kCannotOpen;
      break;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<size_t>(n));
    if (bytes.size() > maxBytes) {
      result = ReadResult::kTooLarge;
      break;
    }
  }
  ::close(fd);
  if (result != ReadResult::kOk) bytes.clear();
  return result;
}
