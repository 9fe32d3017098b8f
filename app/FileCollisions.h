#pragma once
#include <string>
#include <vector>

// A file that a run names, with the option (or the place on the command
// line) that names it, for messages: "IN", "OUT", "--save-state".
struct NamedFile {
  enum Role {
    kInput,
    kOutput,
    // An output that may replace an input: a render's OUT may be its IN,
    // which is read through before OUT takes its place.
    kOutputOverInput,
  };
  std::string option;
  std::string path;
  Role role = kOutput;
};

// Checks the files of a run before anything is read or written: two
// outputs that are one file would leave only the one written last, and an
// output that is an input would destroy it. Two names are one file when
// they lead to the same file (the same device and inode), or, for a file not
// made yet, to the same name in the same folder; links are followed as a
// write follows them. A character device (/dev/null, a terminal) keeps
// nothing, so any number of outputs may go to one. Empty names are left to
// the open that refuses them.
//
// Answers "OPTION 'PATH' and OPTION 'PATH' are one file" for the first such
// pair in the order given, or "" when there is none.
std::string FindCollidingFiles(const std::vector<NamedFile>& files);
