/*
 * Opens /dev/null on each standard descriptor found closed and keeps a bit mask of those covered,
 * which both queries read. Until the cover has run the mask is zero, so they answer that none was
 * closed.
 */
#include "framework/plug/StandardDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "framework/plug/LinkTarget.h"

namespace {

std::atomic<unsigned> gClosedAtStart{0};  // bit N: descriptor N

}  // namespace

void CoverClosedStandardDescriptors() {
  unsigned closed = 0;
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number is this one, the lower ones being open.
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0) continue;
    if (null != fd) {
      ::dup2(null, fd);
      ::close(null);
    }
    // Set only once /dev/null is open: with 0 and 2 covered the mask is 5.
    closed |= 1u << fd;
  }
  gClosedAtStart.store(closed, std::memory_order_relaxed);
}

bool StandardDescriptorWasClosed(int descriptor) {
  return descriptor >= 0 && descriptor <= 2 &&
         (gClosedAtStart.load(std::memory_order_relaxed) >> descriptor & 1u) != 0;
}

int ClosedStandardDescriptorNamed(const std::string& path) {
  // An empty mask can only give -1, so no links are followed.
  if (gClosedAtStart.load(std::memory_order_relaxed) == 0) return -1;
  std::string followed = path;
  int descriptor = -1;
  FollowLinks(followed, descriptor);
  return StandardDescriptorWasClosed(descriptor) ? descriptor : -1;
}
