#pragma once
#include <sndfile.h>

#include <array>
#include <cstdint>

// The lengths that writers put in a WAV's or an AIFF's header when they
// cannot know how long the audio will be, as when they write to a pipe:
// sox gives the largest byte count it dares (0x7ffff000 for a WAV,
// 0x7f000000 for an AIFF), cut down to whole frames. The field's largest
// value and 0 are such marks too. Only a test lowers these, to follow a
// stream past its mark without gigabytes of audio.
struct OpenLengthMarks {
  std::array<uint32_t, 2> largest = {0x7ffff000u, 0x7f000000u};
};

// Where the samples of a WAV (RIFF or RIFX) or an AIFF (AIFF or AIFC)
// start, how they are ordered, and whether the length its header gives
// is one of the marks above rather than the audio's length:
// - WAV: a data size that is a mark, a data size of 0 where the RIFF size
//   says no chunk follows it, or a data chunk that runs past a RIFF size
//   that is itself a mark (0, the largest, or sox's beside its data size);
// - AIFF: a sound chunk's size or a frame count that is a mark, or a sound
//   chunk that runs past a FORM size of 0 or the largest.
// A header that gives its true length, with chunks after the samples, is
// no mark: those chunks are not audio.
struct SampleDataHeader {
  bool found = false;       // a WAV's or an AIFF's header, read up to its samples
  sf_count_t start = 0;     // the offset of the first sample
  sf_count_t bytes = 0;     // the samples' bytes that the header gives
  int endian = SF_ENDIAN_LITTLE;
  bool lengthOpen = false;  // the length given is a mark
};

// Walks the header's chunks through io from its start up to the samples,
// and leaves io at the start again. Anything else (another format, a
// header that ends first) is not found.
SampleDataHeader ReadSampleDataHeader(SF_VIRTUAL_IO* io, void* user, const OpenLengthMarks& marks);
