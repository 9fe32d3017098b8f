#pragma once
#include <string>

// Strips bytes above 126 and control characters; with removeSpaces also
// every white-space character. Keeps the order of what stays.
void CleanString(std::string& text, bool removeSpaces);

// The absolute file path of the loaded module that contains address, however
// the program was started; empty when no module holds the address.
std::string GetModulePath(const void* address);
