#pragma once
#include <string>

// The descriptor a path names when it is one of the names the system gives
// a process's own open files: /dev/stdin, /dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N and /proc/thread-self/fd/N, in any spelling the
// system takes for them (repeated slashes, "." components), or N in any
// other path to the folder that lists the process's descriptors (through a
// link to it, "..", a relative name), as the system resolves it. Such a path
// stands for the file the caller opened, as the caller opened it
// (appending, at an offset, a pipe), not for the file behind it. Answers N,
// or -1 for any other path, a name the system does not give (/dev/fd/01)
// included.
int DescriptorNamed(const std::string& path);
