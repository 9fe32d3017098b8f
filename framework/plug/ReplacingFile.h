#pragma once
#include <sys/types.h>

#include <cstddef>
#include <string>

#include "framework/plug/TemporaryFiles.h"

// A file written in full before it takes the place of the file it replaces,
// so that a failed or interrupted save leaves what was there as it was.
//
// - A symbolic link is followed (chains too, and a link to a file not made
//   yet): the file it leads to is the one replaced, and the link stays.
// - A regular file is written to a temporary file in the same folder, which
//   takes the target's mode and owner (as far as the process may give them)
//   and is renamed over it at Commit. The temporary name is short and does
//   not grow with the target's, so any name the file system takes works.
// - A device, a named pipe or anything else that is not a regular file is
//   written directly, as a plain open would: there is nothing to keep.
// - A name for one of the process's own descriptors (/dev/stdout,
//   /dev/stderr, /dev/fd/N, /proc/self/fd/N; DescriptorName.h), given or
//   reached through links, is written through that descriptor as the caller
//   opened it: an appending one appends, and the file behind it is never
//   replaced. A standard descriptor that was closed when the process
//   started counts as not open (StandardDescriptors.h).
// - A folder, or an existing file the process may not write, is refused.
// - The temporary file is removed on every failure, by Abandon and the
//   destructor, and by a terminating signal (TemporaryFiles.h).
//
// Every failure answers false with "cannot write 'TARGET': REASON" in error.
// Threads: one object belongs to one thread at a time.
class ReplacingFile {
 public:
  ReplacingFile() = default;
  ~ReplacingFile();  // abandons a file not committed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  bool Open(const std::string& target, std::string& error);
  // The open file, for writers that take a descriptor (-1 when not open).
  int Descriptor() const { return mFd; }
  // For a target written directly, before anything is written to it: the
  // bytes go to an unnamed temporary file (in TMPDIR, else /tmp; it leaves
  // no name behind, however the process ends) and are copied to the target
  // in order at Commit. Descriptor() is then the temporary file's, a regular
  // file that can seek, for writers that go back (a header completed at the
  // end) where the target only takes bytes in order.
  bool Spool(std::string& error);
  bool Write(const void* data, size_t size, std::string& error);
  // Makes what was written durable and closes the file; the target is still
  // as it was. Nothing can fail after this but the rename of Commit (or, for
  // a spooled target, its copy).
  bool Finish(std::string& error);
  // Finishes when not yet done, then puts the file in the target's place
  // (or copies the spool to it).
  bool Commit(std::string& error);
  // Drops the temporary file (a direct write cannot be taken back).
  void Abandon();

  // The path as given, for messages.
  const std::string& Target() const { return mTarget; }
  bool WritesDirectly() const { return mDirect; }
  // Composes the "cannot write" message for a failure of this file.
  std::string Failure(const std::string& reason) const;
  // ... for a failed write to Descriptor(). A spooled target's names the
  // temporary folder, whose room or limit the bytes ran into, not the target:
  // "cannot write '/dev/stdout': temporary file in '/tmp': No space left on device".
  std::string DescriptorFailure(const std::string& reason) const;

 private:
  bool Fail(std::string& error, const std::string& reason);
  std::string OnDescriptor(const std::string& reason) const;
  bool OpenDescriptor(int descriptor, std::string& error);
  bool CopySpool(std::string& error);
  void CloseFile();
  void RemoveTemporary();

  std::string mTarget;
  std::string mName;  // the replaced file's name in its folder
  int mDirFd = -1;    // that folder
  int mFd = -1;
  int mOutFd = -1;    // a spooled target, which takes mFd's bytes at Commit
  std::string mSpoolFolder;  // where mFd's unnamed file lies, when spooled
  int mSlot = -1;     // in the signal handler's list
  char mTempName[kTemporaryNameSize] = {};
  bool mDirect = false, mFinished = false;
};

// The whole file at once: Open, Write, Commit; error, when given, gets the
// reason of a failure.
bool WriteFileReplacing(const std::string& path, const void* data, size_t size,
                        std::string* error = nullptr);
