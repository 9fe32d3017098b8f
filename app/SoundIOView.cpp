/*
 * Presents the part of another SF_VIRTUAL_IO from mStart on as a stream that begins at 0, if
 * wanted without an end. The callbacks shift offsets by mStart and keep no position of their own:
 * the base holds the only one, so whoever else moves it moves the view.
 */
#include "app/SoundIOView.h"

#include <cstdio>

// Does not move the base: seek to 0 before the first read.
SoundIOView::SoundIOView(SF_VIRTUAL_IO* base, void* user, sf_count_t start, bool unbounded)
    : mBase(base), mUser(user), mStart(start), mUnbounded(unbounded) {
  mCallbacks.get_filelen = FileLength;
  mCallbacks.seek = Seek;
  mCallbacks.read = Read;
  mCallbacks.write = Write;
  mCallbacks.tell = Tell;
}

sf_count_t SoundIOView::FileLength(void* self) {
  auto* view = static_cast<SoundIOView*>(self);
  const sf_count_t length = view->mBase->get_filelen(view->mUser);
  if (view->mUnbounded || length == SF_COUNT_MAX) return SF_COUNT_MAX;
  return length > view->mStart ? length - view->mStart : 0;
}

sf_count_t SoundIOView::Seek(sf_count_t offset, int whence, void* self) {
  auto* view = static_cast<SoundIOView*>(self);
  sf_count_t to = offset;
  if (whence == SEEK_CUR) to = Tell(self) + offset;
  if (whence == SEEK_END) {
    // Without an end there is nothing to count back from.
    if (view->mUnbounded) return -1;
    to = FileLength(self) + offset;
  }
  if (to < 0) return -1;
  // With mStart at 44, a seek to 100 goes to 144 in the base and answers 100.
  const sf_count_t at = view->mBase->seek(view->mStart + to, SEEK_SET, view->mUser);
  return at < 0 ? at : at - view->mStart;
}

sf_count_t SoundIOView::Read(void* to, sf_count_t bytes, void* self) {
  auto* view = static_cast<SoundIOView*>(self);
  return view->mBase->read(to, bytes, view->mUser);
}

sf_count_t SoundIOView::Write(const void*, sf_count_t, void*) { return 0; }

sf_count_t SoundIOView::Tell(void* self) {
  auto* view = static_cast<SoundIOView*>(self);
  return view->mBase->tell(view->mUser) - view->mStart;
}
