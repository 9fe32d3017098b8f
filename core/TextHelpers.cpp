#include "core/TextHelpers.h"

#include <dlfcn.h>

#include <algorithm>

namespace {
// The C locale's classes, spelt out so that no global locale changes them.
bool IsCControl(unsigned char c) { return c < 32; }
bool IsCSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

void CleanString(std::string& text, bool removeSpaces) {
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) > 126; });
  std::erase_if(text, [](char c) { return IsCControl(static_cast<unsigned char>(c)); });
  if (removeSpaces)
    std::erase_if(text, [](char c) { return IsCSpace(static_cast<unsigned char>(c)); });
}

std::string GetModulePath(const void* address) {
  Dl_info info{};
  if (address && dladdr(address, &info) != 0 && info.dli_fname) return info.dli_fname;
  return {};
}
