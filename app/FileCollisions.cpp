#include "app/FileCollisions.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "framework/plug/LinkTarget.h"

namespace {

namespace fs = std::filesystem;

// What a name leads to: an existing file by its device and inode; a file
// not made yet by its folder's device and inode and its own name there, or,
// where the folder is missing too, by the absolute name it was given.
struct FileIdentity {
  bool exists = false;
  bool inFolder = false;  // a file not made yet in a folder that exists
  mode_t type = 0;        // an existing file's S_IFMT bits
  dev_t dev = 0;
  ino_t ino = 0;
  std::string name;

  bool SameAs(const FileIdentity& other) const {
    if (exists != other.exists || inFolder != other.inFolder) return false;
    if (exists) return dev == other.dev && ino == other.ino;
    return (!inFolder || (dev == other.dev && ino == other.ino)) && name == other.name;
  }
  bool IsCharacterDevice() const { return exists && S_ISCHR(type); }
  // A pipe, a FIFO, a socket or a device gives what comes through it and
  // keeps none of it: an output to it destroys nothing read from it.
  bool KeepsNothing() const { return exists && (S_ISCHR(type) || S_ISFIFO(type) || S_ISSOCK(type)); }
};

// A file not made yet: the links that lead to it followed as a write follows
// them (a link may name a file not made yet), then the folder it would be
// made in. Links that go round leave the name as written.
void IdentifyToBeMade(const std::string& given, FileIdentity& id) {
  std::error_code ec;
  std::string followed = given;
  int descriptor = -1;
  if (FollowLinks(followed, descriptor) != 0) followed = given;
  const fs::path path = followed;
  id.name = fs::absolute(path, ec).lexically_normal().string();
  const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) return;
  id.inFolder = true;
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  id.name = path.filename().string();
}

FileIdentity IdentityOf(const std::string& path) {
  FileIdentity id;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    id.exists = true;
    id.type = st.st_mode & S_IFMT;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
  } else {
    IdentifyToBeMade(path, id);
  }
  return id;
}

}  // namespace

std::string FindCollidingFiles(const std::vector<NamedFile>& files) {
  std::vector<FileIdentity> ids;
  ids.reserve(files.size());
  for (const NamedFile& f : files) ids.push_back(IdentityOf(f.path));
  for (size_t j = 1; j < files.size(); ++j) {
    for (size_t i = 0; i < j; ++i) {
      const NamedFile &a = files[i], &b = files[j];
      if (a.path.empty() || b.path.empty() || ids[i].IsCharacterDevice()) continue;
      if (a.role == NamedFile::kInput && b.role == NamedFile::kInput) continue;
      if (a.role != b.role) {
        const size_t input = a.role == NamedFile::kInput ? i : j;
        if (a.kind == b.kind || ids[input].KeepsNothing()) continue;
      }
      if (ids[i].SameAs(ids[j]))
        return a.option + " '" + a.path + "' and " + b.option + " '" + b.path + "' are one file";
    }
  }
  return "";
}
