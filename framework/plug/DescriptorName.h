#pragma once
#include <string>

// The descriptor a path names when it is one of the names the system gives
// a process's own open files: /dev/stdin, /dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N and /proc/thread-self/fd/N. Such a path stands
// for the file the caller opened, as the caller opened it (appending, at an
// offset, a pipe), not for the file behind it. Answers N, or -1 for any
// other path.
int DescriptorNamed(const std::string& path);
