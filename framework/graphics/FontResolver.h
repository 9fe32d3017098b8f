#pragma once
#include <string>

// The installed family to draw a requested font with. Fontconfig answers an
// uninstalled family with its default face, which for "Futura" (a fairly
// narrow geometric face) is a wide one; a condensed sans (DejaVu Sans
// Condensed, from fonts-dejavu-extra) keeps the editor's short value boxes
// legible instead. It is still wider than Futura; DrawIText sets what does
// not fit its box smaller (TextLayout.h).
//
// Threads: the main (drawing) thread only; answers are cached.
const std::string& ResolveFontFamily(const std::string& requested);
