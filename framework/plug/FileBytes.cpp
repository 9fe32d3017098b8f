#include "framework/plug/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "framework/plug/StandardDescriptors.h"

namespace {
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : mFd(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return mFd; }
  bool Close() {
    if (mFd < 0) return true;
    const bool ok = ::close(mFd) == 0;
    mFd = -1;
    return ok;
  }

 private:
  int mFd;
};

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, size_t maxSize,
                                                  std::string* reason, FileKinds kinds) {
  auto refuse = [reason](const std::string& why) {
    if (reason) *reason = why;
    return std::nullopt;
  };
  if (path.empty()) return refuse("no file name given");
  if (const int closed = ClosedStandardDescriptorNamed(path); closed >= 0)
    return refuse("descriptor " + std::to_string(closed) + " is not open");
  // Regular files only: a non-blocking open, so that a FIFO named by
  // mistake cannot hang the caller before it is refused.
  const bool regularOnly = kinds == FileKinds::kRegularOnly;
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0)));
  if (fd.Get() < 0) return refuse(std::strerror(errno));
  struct stat st{};
  if (::fstat(fd.Get(), &st) != 0) return refuse(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return refuse("it is a folder");
  const bool regular = S_ISREG(st.st_mode);
  if (regularOnly && !regular) return refuse("not a regular file");
  const std::string tooLarge = "larger than " + std::to_string(maxSize) + " bytes";
  if (regular && static_cast<unsigned long long>(st.st_size) > maxSize) return refuse(tooLarge);

  // A regular file is read to the size it gives; a pipe or a device to its
  // end, one byte past the limit at most, so that a larger one is refused
  // without being held.
  std::vector<uint8_t> bytes(regular ? static_cast<size_t>(st.st_size) : std::min<size_t>(maxSize, 65536));
  size_t got = 0;
  for (;;) {
    if (got == bytes.size()) {
      if (regular || bytes.size() > maxSize) break;
      bytes.resize(std::min(maxSize + 1, bytes.size() * 2 + 1));
    }
    const ssize_t n = ::read(fd.Get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse(std::strerror(errno));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (!regular && got > maxSize) return refuse(tooLarge);
  bytes.resize(got);
  if (!regular) return bytes;
  // A file that grew since fstat is refused rather than read in part.
  uint8_t extra = 0;
  ssize_t more;
  do more = ::read(fd.Get(), &extra, 1); while (more < 0 && errno == EINTR);
  if (more != 0) return refuse("it changed while it was read");
  return bytes;
}

