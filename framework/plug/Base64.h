#pragma once
#include <cstdint>
#include <string>

// Standard base64 (A-Z a-z 0-9 + /). Decoding stops at the first character
// outside that alphabet, the padding "=" included, and writes at most size
// bytes; the caller's buffer keeps whatever the text did not reach. Answers
// the number of bytes written.
int DecodeBase64(const char* text, uint8_t* out, int size);

// Encodes with "=" padding to a multiple of four characters.
std::string EncodeBase64(const uint8_t* data, int size);
