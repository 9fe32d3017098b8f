#pragma once
#include <string>

// A process started with one of its standard descriptors (0, 1, 2) closed
// would give that number to the first file it opens, and what it prints,
// or a write named /dev/stdout, would then land in that file.
//
// CoverClosedStandardDescriptors, called first thing in a program (before
// any file is opened and before threads start), opens /dev/null on each of
// them that is closed and remembers which: what is printed there is
// dropped, a read finds the end at once. A name for such a descriptor
// (/dev/stdout when 1 was closed) still stands for a descriptor the caller
// did not open, which StandardDescriptorWasClosed tells, and a read or a
// write through it is refused as of a descriptor not open.
//
// Threads: any thread may ask once the cover is in place.
void CoverClosedStandardDescriptors();
bool StandardDescriptorWasClosed(int descriptor);
// The standard descriptor that path names (DescriptorName.h; links
// followed) when it was closed at start, else -1.
int ClosedStandardDescriptorNamed(const std::string& path);
