#include "core/TextHelpers.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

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
  link_map* module = nullptr;
  if (!address || dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) == 0)
    return {};
  std::error_code ec;
  // The loader names the main program by the name it was started with
  // ("./ferromantle", or "ferromantle" found through PATH); the kernel knows
  // its file.
  if (module && module->l_name && module->l_name[0] == '\0') {
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.is_absolute()) return exe.string();
  }
  if (!info.dli_fname || !info.dli_fname[0]) return {};
  // A library loaded by a relative path is named by it, relative to the
  // folder the program was in then, which is taken to be the current one.
  const std::filesystem::path given = info.dli_fname;
  if (given.is_absolute()) return given.string();
  const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
  return ec ? given.string() : absolute.lexically_normal().string();
}
