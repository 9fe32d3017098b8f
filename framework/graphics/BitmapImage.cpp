#include "framework/graphics/BitmapImage.h"

#include <cairo.h>

#include "framework/graphics/PngImage.h"

BitmapImage::~BitmapImage() {
  if (mSurface) cairo_surface_destroy(mSurface);
}

std::unique_ptr<BitmapImage> BitmapImage::Open(const std::string& path, std::string& reason) {
  int width = 0, height = 0;
  if (!ReadPNGSize(path, width, height, &reason)) return nullptr;
  return std::unique_ptr<BitmapImage>(new BitmapImage(path, width, height));
}

cairo_surface_t* BitmapImage::Pixels() {
  if (mSurface || mFailed) return mSurface;
  std::string reason;
  cairo_surface_t* surface = LoadPNGSurface(mPath, &reason);
  // The layout was made with the header's size; a file replaced since by
  // one of another size would draw at the wrong places.
  if (surface && (cairo_image_surface_get_width(surface) != mWidth ||
                  cairo_image_surface_get_height(surface) != mHeight)) {
    reason = "its size changed after the editor was built (" + std::to_string(mWidth) + "x" +
             std::to_string(mHeight) + ")";
    cairo_surface_destroy(surface);
    surface = nullptr;
  }
  if (!surface) {
    mFailed = true;
    mProblem = reason;
    return nullptr;
  }
  mSurface = surface;
  return mSurface;
}
