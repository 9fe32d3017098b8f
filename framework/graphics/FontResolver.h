#pragma once
#include <string>

// The installed family to draw a requested font with. Fontconfig answers an
// uninstalled family with its default face, which for "Futura" (a fairly
// narrow geometric face) is a wide one; a condensed sans keeps the editor's
// short value boxes legible instead.
//
// Threads: the main (drawing) thread only; answers are cached.
const std::string& ResolveFontFamily(const std::string& requested);
