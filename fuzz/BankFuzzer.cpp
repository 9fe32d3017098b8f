// Bank (fxb) files read from memory.
#include <cstdint>

#include "fuzz/FuzzPlug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzPlug().LoadBankFromFXBBytes(data, size);
  return 0;
}
