#pragma once
#include <string>

typedef struct _cairo_surface cairo_surface_t;

// Decodes a PNG file (any bit depth, palette, grey or colour, with or
// without alpha) into a 32-bit premultiplied image surface. Answers null
// when the file cannot be read or is not a valid PNG; the caller owns the
// surface (cairo_surface_destroy).
cairo_surface_t* LoadPNGSurface(const std::string& path);
