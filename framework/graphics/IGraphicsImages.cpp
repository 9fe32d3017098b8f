// The graphics object's images: where they are found, loaded by their
// header, decoded when first wanted.
#include <filesystem>
#include <memory>

#include "framework/graphics/BitmapImage.h"
#include "framework/graphics/IGraphics.h"

void IGraphics::AddResourceFolder(const std::string& folder) { mResourceFolders.push_back(folder); }

namespace {
// The folders found from the program's own place. The program does not move
// while it runs, so they are worked out once, not for each image.
std::vector<std::string> FindProgramResourceFolders() {
  std::vector<std::string> folders;
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return folders;
  const std::filesystem::path bin = exe.parent_path();
  folders.push_back((bin / "resources" / "img").string());
#ifdef FERRO_INSTALLED_IMAGES_FROM_BIN
  folders.push_back((bin / FERRO_INSTALLED_IMAGES_FROM_BIN).lexically_normal().string());
#endif
#if defined(FERRO_BUILD_DIR) && defined(FERRO_BUILD_RESOURCE_DIR)
  // Only a program inside the build tree takes the images drawn there: an
  // installed or copied one must find its own, not lean on a build that
  // happens to be left on the machine.
  const std::filesystem::path build = std::filesystem::weakly_canonical(FERRO_BUILD_DIR, ec);
  if (!ec) {
    const auto [end, at] = std::mismatch(build.begin(), build.end(), exe.begin(), exe.end());
    if (end == build.end()) folders.push_back(FERRO_BUILD_RESOURCE_DIR);
  }
#endif
  return folders;
}
}  // namespace

std::vector<std::string> IGraphics::ResourceFolders() const {
  static const std::vector<std::string> program = FindProgramResourceFolders();
  std::vector<std::string> folders = mResourceFolders;
  folders.insert(folders.end(), program.begin(), program.end());
  return folders;
}

IBitmap IGraphics::LoadIBitmap(int id, const char* name, int nStates, bool framesAreHorizontal) {
  auto found = mImages.find(id);
  if (found != mImages.end()) return found->second;
  const std::string file = std::filesystem::path(name ? name : "").stem().string() + ".png";
  std::unique_ptr<BitmapImage> image;
  std::string problem;
  if (file == ".png") {
    problem = "an image without a name (id " + std::to_string(id) + ")";
  } else {
    const std::vector<std::string> folders = ResourceFolders();
    for (const std::string& folder : folders) {
      const std::filesystem::path path = std::filesystem::path(folder) / file;
      std::error_code ec;
      if (!std::filesystem::exists(path, ec)) continue;
      std::string reason;
      image = BitmapImage::Open(path.string(), reason);
      if (!image) problem = "the image '" + path.string() + "' cannot be read: " + reason;
      break;
    }
    if (!image && problem.empty()) {
      problem = "the image '" + file + "' is missing; looked in:";
      for (const std::string& folder : folders) problem += " " + folder;
    }
  }
  IBitmap bitmap;
  if (image) {
    bitmap = IBitmap(image.get(), image->Width(), image->Height(), nStates, framesAreHorizontal);
    mImageFiles.push_back(std::move(image));
  } else {
    mImageProblems.push_back(problem);
  }
  mImages[id] = bitmap;
  return bitmap;
}

cairo_surface_t* IGraphics::PixelsOf(BitmapImage* image) {
  if (!image) return nullptr;
  if (image->Decoded() || image->Failed()) return image->Pixels();
  cairo_surface_t* pixels = image->Pixels();
  if (!pixels) mImageProblems.push_back("the image '" + image->Path() + "' cannot be read: " + image->Problem());
  return pixels;
}

bool IGraphics::DecodeImages() {
  for (const auto& image : mImageFiles) PixelsOf(image.get());
  return mImageProblems.empty();
}
