#pragma once
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

// Decodes a PNG file (any bit depth, palette, grey or colour, with or
// without alpha) into a 32-bit premultiplied image surface. Answers null
// when the file cannot be read or is not a valid PNG, with the reason in
// reason when given; the caller owns the surface (cairo_surface_destroy).
cairo_surface_t* LoadPNGSurface(const std::string& path, std::string* reason = nullptr);

// The size of the PNG file's image from its header, without decoding the
// pixels; false with the reason (as LoadPNGSurface gives it) when the file
// cannot be read, is not a PNG, or is too large to decode. A damaged body
// is found only by decoding it.
bool ReadPNGSize(const std::string& path, int& width, int& height, std::string* reason = nullptr);

// The surface as the bytes of a PNG file; false with the reason in error.
bool EncodePNGSurface(cairo_surface_t* surface, std::vector<unsigned char>& png, std::string& error);
