// The base64 decoder, into a buffer of exactly the size it is given (so
// that a byte written past it is caught), and a preset slot made from a blob.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/plug/Base64.h"
#include "framework/plug/IPlugBase.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int outSize = (data[0] | (data[1] << 8)) % 2048;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  std::vector<uint8_t> out(static_cast<size_t>(outSize));
  const int written = DecodeBase64(text.c_str(), out.data(), outSize);
  if (written < 0 || written > outSize) __builtin_trap();

  IPlugBase plug(IPlugInstanceInfo{"fuzz", "fuzz"}, 2, "2-2", 1, "fuzz", "", "fuzz", 0x10000, 1, 1, 0,
                 false, true, false, 0);
  plug.MakePresetFromBlob("Blob", text.c_str(), outSize);
  return 0;
}
