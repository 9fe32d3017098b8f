#include "framework/plug/ReplacingFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "framework/plug/LinkTarget.h"
#include "framework/plug/StandardDescriptors.h"
#include "framework/plug/UnnamedFile.h"

namespace {

std::string Reason(int error) { return std::strerror(error); }

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Gives the new file the replaced file's owner and mode. Where the process
// may not give the file away, it keeps the owner it has and loses the set-id
// bits, which would otherwise carry over to the wrong owner.
void TakeOwnerAndMode(int fd, const struct stat& old) {
  struct stat now {};
  bool sameOwner = ::fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid;
  if (!sameOwner) sameOwner = ::fchown(fd, old.st_uid, old.st_gid) == 0;
  if (!sameOwner) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  mode_t mode = old.st_mode & 07777;
  if (!sameOwner) mode &= 0777;
  (void)::fchmod(fd, mode);
}

bool WriteAll(int fd, const void* data, size_t size, int& error) {
  const auto* p = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

ReplacingFile::~ReplacingFile() { Abandon(); }

std::string ReplacingFile::Failure(const std::string& reason) const {
  return "cannot write '" + mTarget + "': " + reason;
}

std::string ReplacingFile::OnDescriptor(const std::string& reason) const {
  return mOutFd >= 0 ? "temporary file in '" + mSpoolFolder + "': " + reason : reason;
}

std::string ReplacingFile::DescriptorFailure(const std::string& reason) const {
  return Failure(OnDescriptor(reason));
}

bool ReplacingFile::Fail(std::string& error, const std::string& reason) {
  error = Failure(reason);
  Abandon();
  return false;
}

bool ReplacingFile::Open(const std::string& target, std::string& error) {
  Abandon();
  mTarget = target;
  mDirect = mFinished = false;
  if (target.empty()) return Fail(error, "no file name given");

  std::string path = target;
  int descriptor = -1;
  const int linkError = FollowLinks(path, descriptor);
  if (descriptor >= 0) return OpenDescriptor(descriptor, error);

  // What the path leads to, links (the kernel's own magic links too) followed.
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return Fail(error, Reason(errno));
  if (exists && S_ISDIR(st.st_mode)) return Fail(error, "it is a folder");
  if (exists && !S_ISREG(st.st_mode)) {
    // A device or a pipe takes the bytes as they come; there is no file to
    // keep, and replacing the node would break what it stands for.
    mFd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (mFd < 0) return Fail(error, Reason(errno));
    mDirect = true;
    return true;
  }

  if (linkError) return Fail(error, Reason(linkError));
  if (exists) {
    struct stat found {};
    if (::stat(path.c_str(), &found) != 0 || found.st_dev != st.st_dev || found.st_ino != st.st_ino) {
      // A link the file system cannot name (a descriptor of a removed file):
      // the file is only reachable through the link, so it is written there.
      mFd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
      if (mFd < 0) return Fail(error, Reason(errno));
      mDirect = true;
      return true;
    }
    // The rename would replace a file the process may not write itself.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return Fail(error, Reason(errno));
  }
  mName = NameOf(path);
  if (mName.empty() || mName == "." || mName == "..") return Fail(error, "it is a folder");
  mDirFd = ::open(FolderOf(path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (mDirFd < 0) return Fail(error, Reason(errno));

  // A new file gets the mode a plain create gives (the umask applies); one
  // that replaces a file is private until it has that file's owner and mode.
  const mode_t createMode = exists ? 0600 : 0666;
  for (int attempt = 0; attempt < 64 && mFd < 0; ++attempt) {
    TemporaryFileSignalsHeld held;
    MakeTemporaryName(mTempName);
    mSlot = RegisterTemporaryFile(mDirFd, mTempName);
    if (mSlot < 0) return Fail(error, "too many files are being written at once");
    mFd = ::openat(mDirFd, mTempName, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
    if (mFd >= 0) {
      ArmTemporaryFile(mSlot);
      break;
    }
    const int e = errno;
    ReleaseTemporaryFile(mSlot);
    mSlot = -1;
    if (e != EEXIST) return Fail(error, Reason(e));
  }
  if (mFd < 0) return Fail(error, "no free temporary name in its folder");
  if (exists) TakeOwnerAndMode(mFd, st);
  return true;
}

bool ReplacingFile::OpenDescriptor(int descriptor, std::string& error) {
  const int flags = ::fcntl(descriptor, F_GETFL);
  const std::string which = "descriptor " + std::to_string(descriptor);
  // One closed when the process started holds only the process's stand-in.
  if (flags < 0 || StandardDescriptorWasClosed(descriptor)) return Fail(error, which + " is not open");
  if ((flags & O_ACCMODE) == O_RDONLY) return Fail(error, which + " is open only for reading");
  // A copy of the caller's descriptor shares its offset and its flags: an
  // appending one appends, one at an offset goes on from there.
  mFd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (mFd < 0) return Fail(error, Reason(errno));
  mDirect = true;
  return true;
}

bool ReplacingFile::Spool(std::string& error) {
  if (!mDirect || mFd < 0 || mFinished || mOutFd >= 0) return Fail(error, "the file is not open");
  const std::string folder = TemporaryFolder();
  const int spool = OpenUnnamedFile(folder);
  if (spool < 0) return Fail(error, "no temporary file in '" + folder + "': " + Reason(errno));
  mOutFd = mFd;
  mFd = spool;
  mSpoolFolder = folder;
  return true;
}

bool ReplacingFile::CopySpool(std::string& error) {
  std::vector<char> buffer(size_t(1) << 18);
  for (off_t at = 0;;) {
    ssize_t n;
    do n = ::pread(mFd, buffer.data(), buffer.size(), at);
    while (n < 0 && errno == EINTR);
    if (n < 0) return Fail(error, OnDescriptor(Reason(errno)));
    if (n == 0) return true;
    int e = 0;
    if (!WriteAll(mOutFd, buffer.data(), size_t(n), e)) return Fail(error, Reason(e));
    at += n;
  }
}

bool ReplacingFile::Write(const void* data, size_t size, std::string& error) {
  if (mFd < 0 || mFinished) return Fail(error, "the file is not open");
  if (size == 0) return true;
  int e = 0;
  if (!WriteAll(mFd, data, size, e)) return Fail(error, OnDescriptor(Reason(e)));
  return true;
}

bool ReplacingFile::Finish(std::string& error) {
  if (mFinished) return true;
  if (mFd < 0) return Fail(error, "the file is not open");
  // A spool is kept open for the copy at Commit.
  if (mOutFd >= 0) {
    mFinished = true;
    return true;
  }
  // A device or a pipe has nothing to flush (fsync refuses them).
  if (!mDirect && ::fsync(mFd) != 0) return Fail(error, Reason(errno));
  const int fd = mFd;
  mFd = -1;
  if (::close(fd) != 0 && errno != EINTR) return Fail(error, Reason(errno));
  mFinished = true;
  return true;
}

bool ReplacingFile::Commit(std::string& error) {
  if (!Finish(error)) return false;
  if (mOutFd >= 0) {
    if (!CopySpool(error)) return false;
    const int out = mOutFd;
    mOutFd = -1;
    if (::close(out) != 0 && errno != EINTR) return Fail(error, Reason(errno));
  }
  if (!mDirect) {
    TemporaryFileSignalsHeld held;
    if (::renameat(mDirFd, mTempName, mDirFd, mName.c_str()) != 0) return Fail(error, Reason(errno));
    ReleaseTemporaryFile(mSlot);
    mSlot = -1;
  }
  Abandon();  // closes the folder; nothing is left to remove
  return true;
}

void ReplacingFile::CloseFile() {
  if (mFd >= 0) ::close(mFd);
  mFd = -1;
  if (mOutFd >= 0) ::close(mOutFd);
  mOutFd = -1;
}

void ReplacingFile::RemoveTemporary() {
  if (mSlot < 0) return;
  TemporaryFileSignalsHeld held;
  ::unlinkat(mDirFd, mTempName, 0);
  ReleaseTemporaryFile(mSlot);
  mSlot = -1;
}

void ReplacingFile::Abandon() {
  CloseFile();
  RemoveTemporary();
  if (mDirFd >= 0) ::close(mDirFd);
  mDirFd = -1;
  mTempName[0] = '\0';
  mFinished = false;
}

bool WriteFileReplacing(const std::string& path, const void* data, size_t size, std::string* error) {
  std::string reason;
  ReplacingFile file;
  const bool ok = file.Open(path, reason) && file.Write(data, size, reason) && file.Commit(reason);
  if (!ok && error) *error = reason;
  return ok;
}
