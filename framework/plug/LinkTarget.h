#pragma once
#include <string>

// Follows the links from path to the name of the file a write to it lands
// on, which need not exist yet, or to the name of one of the process's
// descriptors (DescriptorName.h), answered in descriptor (-1 otherwise): the
// kernel's link behind such a name leads to the file the descriptor was
// opened on, which is not what it names. Answers 0, or an errno value (a
// loop, a link too long, a lookup refused) with path where it stopped.
int FollowLinks(std::string& path, int& descriptor);
