#include "framework/plug/DescriptorName.h"

#include <limits.h>
#include <stdlib.h>

#include <algorithm>
#include <string_view>

namespace {

// The path as the system reads it without looking anything up: repeated
// slashes and "." components dropped. ".." is kept, since after a link it
// leads elsewhere than the text suggests (/dev/fd/.. is /proc/self). A path
// that ends in a slash or in "." names a folder and keeps a trailing slash,
// so that it matches no file's name.
std::string NormalForm(const std::string& path) {
  std::string normal = !path.empty() && path[0] == '/' ? "/" : "";
  std::string_view last;
  for (size_t at = 0; at <= path.size();) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    last = std::string_view(path).substr(at, end - at);
    if (!last.empty() && last != ".") {
      if (!normal.empty() && normal.back() != '/') normal += '/';
      normal += last;
    }
    at = end + 1;
  }
  if ((last.empty() || last == ".") && !normal.empty() && normal.back() != '/') normal += '/';
  return normal;
}

// The descriptor a file's name in a descriptor folder stands for. The
// system names each open descriptor once, in plain decimal: "01" is no name
// of descriptor 1 and opens nothing.
int NumberNamed(std::string_view name) {
  if (name.empty() || name.size() > 9 || (name.size() > 1 && name[0] == '0')) return -1;
  int n = 0;
  for (const char c : name) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

std::string RealPath(const std::string& path) {
  char real[PATH_MAX];
  return ::realpath(path.c_str(), real) ? real : "";
}

// The folder, as the system resolves it (links and ".." included), is the
// one that lists this process's descriptors.
bool IsOwnDescriptorFolder(const std::string& folder) {
  const std::string real = RealPath(folder);
  return !real.empty() && (real == RealPath("/proc/self/fd") || real == RealPath("/proc/thread-self/fd"));
}

}  // namespace

int DescriptorNamed(const std::string& path) {
  const std::string normal = NormalForm(path);
  if (normal == "/dev/stdin") return 0;
  if (normal == "/dev/stdout") return 1;
  if (normal == "/dev/stderr") return 2;
  for (std::string_view folder : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
    const std::string_view name = std::string_view(normal).substr(std::min(folder.size(), normal.size()));
    if (normal.compare(0, folder.size(), folder) == 0 && name.find('/') == std::string_view::npos)
      return NumberNamed(name);
  }
  // Any other way to the folder (a link to it, "..", a relative name) is
  // left to the system to resolve, and only for a name that could be a
  // descriptor's.
  const size_t slash = normal.rfind('/');
  const int n = NumberNamed(slash == std::string::npos ? std::string_view(normal)
                                                       : std::string_view(normal).substr(slash + 1));
  if (n < 0) return -1;
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : normal.substr(0, slash);
  return IsOwnDescriptorFolder(folder) ? n : -1;
}
