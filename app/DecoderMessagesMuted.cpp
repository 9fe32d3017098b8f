#include "app/DecoderMessagesMuted.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

DecoderMessagesMuted::DecoderMessagesMuted() {
  std::fflush(stderr);
  // A closed standard error stays closed: there is nothing to keep off it,
  // and /dev/null opened in its place would be left there.
  mSaved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (mSaved < 0) return;
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0 || ::dup2(null, STDERR_FILENO) < 0) {
    ::close(mSaved);
    mSaved = -1;
  }
  if (null >= 0) ::close(null);
}

DecoderMessagesMuted::~DecoderMessagesMuted() {
  if (mSaved < 0) return;
  std::fflush(stderr);  // what a decoder left in the stream's buffer goes to /dev/null too
  ::dup2(mSaved, STDERR_FILENO);
  ::close(mSaved);
}
