#include "framework/graphics/PngImage.h"

#include <cairo.h>
#include <png.h>

#include <cstring>
#include <vector>

cairo_surface_t* LoadPNGSurface(const std::string& path) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return nullptr;
  // Byte order B, G, R, A is the little-endian layout of the surface's
  // 0xAARRGGBB words.
  image.format = PNG_FORMAT_BGRA;
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    png_image_free(&image);
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_surface_flush(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  if (!png_image_finish_read(&image, nullptr, data, stride, nullptr)) {
    png_image_free(&image);
    cairo_surface_destroy(surface);
    return nullptr;
  }
  // The surface holds premultiplied colour.
  for (int y = 0; y < h; ++y) {
    unsigned char* p = data + static_cast<size_t>(y) * static_cast<size_t>(stride);
    for (int x = 0; x < w; ++x, p += 4) {
      const unsigned a = p[3];
      if (a == 255) continue;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<unsigned char>((p[c] * a + 127) / 255);
    }
  }
  cairo_surface_mark_dirty(surface);
  return surface;
}
