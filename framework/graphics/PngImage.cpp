#include "framework/graphics/PngImage.h"

#include <cairo.h>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* png = static_cast<std::vector<unsigned char>*>(closure);
  png->insert(png->end(), data, data + length);
  return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* Refuse(png_image& image, std::string* reason, const char* fallback) {
  if (reason) *reason = image.message[0] ? image.message : fallback;
  png_image_free(&image);
  return nullptr;
}

// Why a file did not open as a PNG, in plainer words than libpng's ("Read
// Error" for a file too short to be one).
std::string WhyNotPNG(const std::string& path, const char* libpngMessage) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::strerror(errno);
  unsigned char head[8] = {};
  const size_t got = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  if (got < sizeof head || png_sig_cmp(head, 0, sizeof head) != 0) return "not a PNG file";
  return libpngMessage[0] ? libpngMessage : "the PNG data is damaged";
}

// Reads the file's header into image; false with the reason (image freed)
// when it is not a PNG that can be decoded.
bool BeginRead(png_image& image, const std::string& path, std::string* reason) {
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    if (reason) *reason = WhyNotPNG(path, image.message);
    png_image_free(&image);
    return false;
  }
  // The largest side an image surface can have.
  constexpr png_uint_32 kMaxSide = 32767;
  if (image.width > kMaxSide || image.height > kMaxSide) {
    if (reason) *reason = "too large to decode";
    png_image_free(&image);
    return false;
  }
  return true;
}
}  // namespace

bool EncodePNGSurface(cairo_surface_t* surface, std::vector<unsigned char>& png, std::string& error) {
  png.clear();
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, AppendBytes, &png);
  if (status == CAIRO_STATUS_SUCCESS) return true;
  error = std::string("cannot encode the picture as PNG: ") + cairo_status_to_string(status);
  return false;
}

bool ReadPNGSize(const std::string& path, int& width, int& height, std::string* reason) {
  png_image image;
  if (!BeginRead(image, path, reason)) return false;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  png_image_free(&image);
  return true;
}

cairo_surface_t* LoadPNGSurface(const std::string& path, std::string* reason) {
  png_image image;
  if (!BeginRead(image, path, reason)) return nullptr;
  // Byte order B, G, R, A is the little-endian layout of the surface's
  // 0xAARRGGBB words.
  image.format = PNG_FORMAT_BGRA;
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return Refuse(image, reason, "too large to decode");
  }
  cairo_surface_flush(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  unsigned char* data = cairo_image_surface_get_data(surface);
  if (!png_image_finish_read(&image, nullptr, data, stride, nullptr)) {
    cairo_surface_destroy(surface);
    return Refuse(image, reason, "the PNG data is damaged");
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
