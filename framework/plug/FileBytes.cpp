#include "framework/plug/FileBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
                                                  std::string* reason) {
  auto refuse = [reason](const std::string& why) {
    if (reason) *reason = why;
    return std::nullopt;
  };
  if (path.empty()) return refuse("no file name given");
  // Non-blocking open, so that a FIFO named by mistake cannot hang the
  // caller; it is then refused as not a regular file.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Get() < 0) return refuse(std::strerror(errno));
  struct stat st{};
  if (::fstat(fd.Get(), &st) != 0) return refuse(std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return refuse("it is a folder");
  if (!S_ISREG(st.st_mode)) return refuse("not a regular file");
  if (static_cast<unsigned long long>(st.st_size) > maxSize)
    return refuse("larger than " + std::to_string(maxSize) + " bytes");

  std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd.Get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse(std::strerror(errno));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  // A file that grew since fstat is refused rather than read in part.
  uint8_t extra = 0;
  ssize_t more;
  do more = ::read(fd.Get(), &extra, 1); while (more < 0 && errno == EINTR);
  if (more != 0) return refuse("it changed while it was read");
  return bytes;
}

