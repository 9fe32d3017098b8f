#include "app/FileCollisions.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "framework/plug/LinkTarget.h"

namespace {

// What a name leads to: an existing file by its device and inode, a file
// not made yet by the absolute name it would be made under.
struct FileIdentity {
  bool exists = false;
  bool device = false;  // a character device
  dev_t dev = 0;
  ino_t ino = 0;
  std::string path;

  bool SameAs(const FileIdentity& other) const {
    if (exists != other.exists) return false;
    return exists ? dev == other.dev && ino == other.ino : path == other.path;
  }
};

// The absolute name a file not made yet would be made under: the links that
// lead to it followed as a write follows them (a link may name a file not
// made yet), then its folder's real path with its own name. A folder that is
// missing too, or links that go round, leave the name as written, made
// absolute.
std::string NameToBeMade(const std::string& given) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::string followed = given;
  int descriptor = -1;
  if (FollowLinks(followed, descriptor) != 0) return fs::absolute(given, ec).lexically_normal().string();
  const fs::path path = followed;
  const fs::path folder = fs::canonical(path.parent_path().empty() ? "." : path.parent_path(), ec);
  if (ec) return fs::absolute(path, ec).lexically_normal().string();
  return (folder / path.filename()).string();
}

FileIdentity IdentityOf(const std::string& path) {
  FileIdentity id;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    id.exists = true;
    id.device = S_ISCHR(st.st_mode);
    id.dev = st.st_dev;
    id.ino = st.st_ino;
  } else {
    id.path = NameToBeMade(path);
  }
  return id;
}

bool MayShare(const NamedFile& a, const NamedFile& b) {
  if (a.role == NamedFile::kInput && b.role == NamedFile::kInput) return true;
  return (a.role == NamedFile::kInput && b.role == NamedFile::kOutputOverInput) ||
         (b.role == NamedFile::kInput && a.role == NamedFile::kOutputOverInput);
}

}  // namespace

std::string FindCollidingFiles(const std::vector<NamedFile>& files) {
  std::vector<FileIdentity> ids;
  ids.reserve(files.size());
  for (const NamedFile& f : files) ids.push_back(IdentityOf(f.path));
  for (size_t j = 1; j < files.size(); ++j) {
    for (size_t i = 0; i < j; ++i) {
      const NamedFile &a = files[i], &b = files[j];
      if (a.path.empty() || b.path.empty() || MayShare(a, b) || ids[i].device) continue;
      if (ids[i].SameAs(ids[j]))
        return a.option + " '" + a.path + "' and " + b.option + " '" + b.path + "' are one file";
    }
  }
  return "";
}
