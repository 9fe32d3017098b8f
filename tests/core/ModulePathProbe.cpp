// Prints the module path of an address inside this program; the module path
// test starts it under the names a user's shell would give it.
#include <cstdio>

#include "core/TextHelpers.h"

int main() {
  static const int anchor = 0;
  std::printf("%s\n", GetModulePath(&anchor).c_str());
  return 0;
}
