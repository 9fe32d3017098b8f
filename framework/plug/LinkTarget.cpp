/*
 * Resolves a path one link at a time, rewriting it in place, and checks at each hop for a
 * descriptor's name before asking the file system.
 */
#include "framework/plug/LinkTarget.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "framework/plug/DescriptorName.h"

namespace {

// The kernel's own limit on links followed in one lookup.
constexpr int kMaxLinks = 40;

}  // namespace

int FollowLinks(std::string& path, int& descriptor) {
  descriptor = -1;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    descriptor = DescriptorNamed(path);
    if (descriptor >= 0) return 0;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(st.st_mode)) return 0;
    char link[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), link, sizeof link);
    if (n < 0) return errno;
    // readlink cuts silently, so a full buffer counts as too long.
    if (static_cast<size_t>(n) >= sizeof link) return ENAMETOOLONG;
    const std::string to(link, static_cast<size_t>(n));
    if (to.empty()) return ENOENT;
    // A relative target counts from the link's own directory: /a/b pointing to c becomes /a/c.
    path = to[0] == '/' || path.find('/') == std::string::npos
               ? to
               : path.substr(0, path.rfind('/') + 1) + to;
  }
  return ELOOP;
}
