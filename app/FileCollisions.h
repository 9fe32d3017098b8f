#pragma once
#include <string>
#include <vector>

// A file that a run names, with the option (or the place on the command
// line) that names it, for messages: "IN", "OUT", "--save-state".
struct NamedFile {
  enum Role { kInput, kOutput };
  // What the file holds. An output may be written over an input of its own
  // kind, which the run reads whole before the output takes its place: a
  // render's OUT over its IN, a --save-text over the --text it started from.
  enum Kind { kAudio, kPicture, kState, kProgram, kText };
  std::string option;
  std::string path;
  Role role = kOutput;
  Kind kind = kAudio;
};

// Checks the files of a run before anything is read or written: two
// outputs that are one file would leave only the one written last, and an
// output that is an input of another kind would destroy it. Two names are
// one file when they lead to the same file (the same device and inode), or,
// for a file not made yet, to the same name in the same folder (the folder
// found by its device and inode, so that a bind mount of it is the same
// place); links are followed as a write follows them. A character device
// (/dev/null, a terminal) keeps nothing, so any number of outputs may go to
// one; a pipe, a FIFO or a socket read as an input holds nothing an output
// could overwrite. Reading one file twice is harmless. Empty names are left
// to the open that refuses them.
//
// Answers "OPTION 'PATH' and OPTION 'PATH' are one file" for the first such
// pair in the order given, or "" when there is none.
std::string FindCollidingFiles(const std::vector<NamedFile>& files);
