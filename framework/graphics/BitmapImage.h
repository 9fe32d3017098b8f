#pragma once
#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

// One image file of the editor: its size is read from the PNG header when
// the file is found, its pixels only when they are first needed. Most runs
// of a plug-in never show its editor, and the editor's images decode to
// many times their file size, so decoding them all up front would cost
// every run the time and memory of pictures nobody looks at.
//
// Threads: made on the thread that builds the editor; Pixels and everything
// after it on the editor's (drawing) thread only.
class BitmapImage {
 public:
  ~BitmapImage();
  BitmapImage(const BitmapImage&) = delete;
  BitmapImage& operator=(const BitmapImage&) = delete;

  // The image at path, by its header alone; null with the reason when the
  // file cannot be opened, is not a PNG, or its header is damaged or too
  // large to decode.
  static std::unique_ptr<BitmapImage> Open(const std::string& path, std::string& reason);

  const std::string& Path() const { return mPath; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }

  // The decoded pixels, decoding them on the first call. Null when the
  // body cannot be decoded (Problem says why); a failed decode is not tried
  // again.
  cairo_surface_t* Pixels();
  bool Decoded() const { return mSurface != nullptr; }
  bool Failed() const { return mFailed; }
  const std::string& Problem() const { return mProblem; }

 private:
  BitmapImage(std::string path, int width, int height)
      : mPath(std::move(path)), mWidth(width), mHeight(height) {}

  std::string mPath;
  int mWidth, mHeight;
  cairo_surface_t* mSurface = nullptr;
  bool mFailed = false;
  std::string mProblem;
};
