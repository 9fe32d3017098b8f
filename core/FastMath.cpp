#include "core/FastMath.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

struct FastExpdTable {
  double c1 = 1.0;
  double c2 = 0.16666666685227835;
  double c3 = 3.0000000027955394;
  uint64_t tbl[2048];
  double a = 2048.0 / std::log(2.0);
  double ra = std::log(2.0) / 2048.0;

  FastExpdTable() {
    for (int i = 0; i < 2048; ++i)
      tbl[i] = std::bit_cast<uint64_t>(std::exp2(i / 2048.0)) & 0x000fffffffffffffULL;
  }
};

struct FastLogTable {
  struct Entry {
    float app;
    float rev;
  };
  Entry e[2048];
  float c_log2;

  FastLogTable() {
    for (int i = 0; i < 2048; ++i) {
      const double x = 1.0 + i / 2048.0;
      e[i].app = static_cast<float>(std::log(x));
      if (i < 2047)
        e[i].rev = static_cast<float>(
            (std::log(x + std::ldexp(1.0, -11) - std::ldexp(1.0, -24)) - std::log(x)) / 4095.5);
      else
        e[i].rev = static_cast<float>(1.0 / (x * std::ldexp(1.0, 23)));
    }
    c_log2 = static_cast<float>(static_cast<float>(std::log(2.0)) * std::ldexp(1.0, -23));
  }
};

// Built at load, before any plug-in object exists; read-only afterwards.
const FastExpdTable kExpTable;
const FastLogTable kLogTable;

}  // namespace

double FastExpd(double x) noexcept {
  const FastExpdTable& t = kExpTable;
  if (x <= -708.3964185322641) return 0.0;
  if (x >= 709.782712893384) return INFINITY;
  // Adding 3 * 2^51 rounds x * a to an integer in the low mantissa bits.
  const double d = x * t.a + 6755399441055744.0;
  const int64_t k = static_cast<int64_t>(std::bit_cast<uint64_t>(d)) -
                    static_cast<int64_t>(std::bit_cast<uint64_t>(6755399441055744.0));
  const int i = static_cast<int>(k & 2047);
  const int64_t e = k >> 11;  // floor(k / 2048)
  const double r = (d - 6755399441055744.0) * t.ra - x;
  const double y = (t.c3 - r) * (r * r) * t.c2 - r + t.c1;
  if (e > 1023) {
    // Within half a table step of ln(DBL_MAX) x * a rounds up to 1024 * 2048,
    // whose power of two 2^1024 has no exponent of its own, while e^x is
    // still finite (x lies below 1024 ln 2, so y < 1): scale by half of it
    // and double the product.
    const double half = std::bit_cast<double>((static_cast<uint64_t>(e + 1022) << 52) | t.tbl[i]);
    return half * y * 2.0;
  }
  const double scale = std::bit_cast<double>((static_cast<uint64_t>(e + 1023) << 52) | t.tbl[i]);
  return scale * y;
}

float FastLog(float x) noexcept {
  const FastLogTable& t = kLogTable;
  const uint32_t bits = std::bit_cast<uint32_t>(x);
  const int e = static_cast<int>((bits >> 23) & 0xff);
  const uint32_t i = (bits >> 12) & 0x7ff;
  const uint32_t r = bits & 0xfff;
  return static_cast<float>((e - 127) * (1 << 23)) * t.c_log2 + t.e[i].app +
         static_cast<float>(r) * t.e[i].rev;
}
