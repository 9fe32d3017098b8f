#pragma once
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

// Decodes a PNG file (any bit depth, palette, grey or colour, with or
// without alpha) into a 32-bit premultiplied image surface. Answers null
// when the file cannot be read or is not a valid PNG, with the reason in
// reason when given; the caller owns the surface (cairo_surface_destroy).
cairo_surface_t* LoadPNGSurface(const std::string& path, std::string* reason = nullptr);

// The surface as the bytes of a PNG file; false with the reason in error.
bool EncodePNGSurface(cairo_surface_t* surface, std::vector<unsigned char>& png, std::string& error);
