/*
 * Maps a requested font name to a family to draw with, asking fontconfig once per distinct name
 * and answering from a cache afterwards.
 */
#include "framework/graphics/FontResolver.h"

#include <fontconfig/fontconfig.h>

#include <map>

namespace {

// FcFontMatch offers a nearest face even for an unknown family, so a match alone proves nothing;
// the family counts as installed only if that face lists its name, ignoring case.
bool IsInstalled(const std::string& family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
  if (!pattern) return false;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  bool same = false;
  if (match) {
    // A face lists several family names ("DejaVu Sans", "DejaVu Sans Condensed").
    FcChar8* found = nullptr;
    for (int i = 0; !same && FcPatternGetString(match, FC_FAMILY, i, &found) == FcResultMatch; ++i)
      same = found && FcStrCmpIgnoreCase(found, reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return same;
}

}  // namespace

const std::string& ResolveFontFamily(const std::string& requested) {
  // Inserting into a std::map moves no existing entry, so references returned earlier stay valid.
  static std::map<std::string, std::string> cache;
  auto it = cache.find(requested);
  if (it != cache.end()) return it->second;
  std::string family = requested.empty() ? "sans-serif" : requested;
  if (!requested.empty() && !IsInstalled(requested))
    family = IsInstalled("DejaVu Sans Condensed") ? "DejaVu Sans Condensed" : "sans-serif";
  return cache.emplace(requested, family).first->second;
}
