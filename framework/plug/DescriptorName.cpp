/*
 * Maps a path to a descriptor number by comparing text alone, without touching the file system.
 */
#include "framework/plug/DescriptorName.h"

#include <string_view>

int DescriptorNamed(const std::string& path) {
  if (path == "/dev/stdin") return 0;
  if (path == "/dev/stdout") return 1;
  if (path == "/dev/stderr") return 2;
  for (std::string_view folder : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
    if (path.compare(0, folder.size(), folder) != 0) continue;
    const std::string_view digits = std::string_view(path).substr(folder.size());
    // Nine digits keep n below 1000000000, so it cannot overflow an int. A bare "/dev/fd/" is
    // refused too.
    if (digits.empty() || digits.size() > 9) return -1;
    int n = 0;
    for (const char c : digits) {
      if (c < '0' || c > '9') return -1;
      n = n * 10 + (c - '0');
    }
    return n;
  }
  return -1;
}
