#include "dsp/PhaseDot.h"

#include <immintrin.h>

namespace {

// ---- portable: four partial sums per row

double DotPortable(const double* a, const double* x, int n) noexcept {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  for (int c = 0; c < n; c += 4) {
    s0 += a[c] * x[c];
    s1 += a[c + 1] * x[c + 1];
    s2 += a[c + 2] * x[c + 2];
    s3 += a[c + 3] * x[c + 3];
  }
  return (s0 + s1) + (s2 + s3);
}

void RowsPortable(const double* first, const double* coef, int rows, double newest,
                  const double* x, int n, double* out) noexcept {
  for (int r = 0; r < rows; ++r)
    out[r] = first[r] * newest + DotPortable(coef + r * kPhaseRowStride, x, n);
}

// ---- AVX2 + FMA

#define FERRO_AVX2 __attribute__((target("avx2,fma")))

FERRO_AVX2 inline double HorizontalSum(__m256d v) noexcept {
  const __m128d s = _mm_add_pd(_mm256_castpd256_pd128(v), _mm256_extractf128_pd(v, 1));
  return _mm_cvtsd_f64(_mm_add_sd(s, _mm_unpackhi_pd(s, s)));
}

// Lane r of the result is the total of v[r], for four vectors.
FERRO_AVX2 inline __m256d Totals4(__m256d v0, __m256d v1, __m256d v2, __m256d v3) noexcept {
  const __m256d h01 = _mm256_hadd_pd(v0, v1);
  const __m256d h23 = _mm256_hadd_pd(v2, v3);
  return _mm256_add_pd(_mm256_permute2f128_pd(h01, h23, 0x20),
                       _mm256_permute2f128_pd(h01, h23, 0x31));
}

// Several rows against one history: each history load serves all rows, and
// eight partial sums stay in flight.
FERRO_AVX2 inline __m256d Load(const double* p) noexcept { return _mm256_loadu_pd(p); }
FERRO_AVX2 inline __m256d Fma(const double* a, __m256d x, __m256d acc) noexcept {
  return _mm256_fmadd_pd(Load(a), x, acc);
}

FERRO_AVX2 void Rows8(const double* first, const double* k, double newest, const double* x, int n,
                      double* out) noexcept {
  constexpr int S = kPhaseRowStride;
  __m256d a0 = _mm256_setzero_pd(), a1 = a0, a2 = a0, a3 = a0, a4 = a0, a5 = a0, a6 = a0,
          a7 = a0;
  for (int c = 0; c < n; c += 4) {
    const __m256d v = Load(x + c);
    a0 = Fma(k + c, v, a0);
    a1 = Fma(k + S + c, v, a1);
    a2 = Fma(k + 2 * S + c, v, a2);
    a3 = Fma(k + 3 * S + c, v, a3);
    a4 = Fma(k + 4 * S + c, v, a4);
    a5 = Fma(k + 5 * S + c, v, a5);
    a6 = Fma(k + 6 * S + c, v, a6);
    a7 = Fma(k + 7 * S + c, v, a7);
  }
  const __m256d v = _mm256_set1_pd(newest);
  _mm256_storeu_pd(out, Fma(first, v, Totals4(a0, a1, a2, a3)));
  _mm256_storeu_pd(out + 4, Fma(first + 4, v, Totals4(a4, a5, a6, a7)));
}

FERRO_AVX2 void Rows4(const double* first, const double* k, double newest, const double* x, int n,
                      double* out) noexcept {
  constexpr int S = kPhaseRowStride;
  __m256d a0 = _mm256_setzero_pd(), a1 = a0, a2 = a0, a3 = a0, b0 = a0, b1 = a0, b2 = a0,
          b3 = a0;
  for (int c = 0; c < n; c += 8) {
    const __m256d v = Load(x + c), w = Load(x + c + 4);
    a0 = Fma(k + c, v, a0);
    a1 = Fma(k + S + c, v, a1);
    a2 = Fma(k + 2 * S + c, v, a2);
    a3 = Fma(k + 3 * S + c, v, a3);
    b0 = Fma(k + c + 4, w, b0);
    b1 = Fma(k + S + c + 4, w, b1);
    b2 = Fma(k + 2 * S + c + 4, w, b2);
    b3 = Fma(k + 3 * S + c + 4, w, b3);
  }
  const __m256d t = Totals4(_mm256_add_pd(a0, b0), _mm256_add_pd(a1, b1),
                            _mm256_add_pd(a2, b2), _mm256_add_pd(a3, b3));
  _mm256_storeu_pd(out, Fma(first, _mm256_set1_pd(newest), t));
}

FERRO_AVX2 void Rows2(const double* first, const double* k, double newest, const double* x, int n,
                      double* out) noexcept {
  constexpr int S = kPhaseRowStride;
  __m256d a0 = _mm256_setzero_pd(), a1 = a0, a2 = a0, a3 = a0, b0 = a0, b1 = a0, b2 = a0,
          b3 = a0;
  for (int c = 0; c < n; c += 16) {
    const __m256d v0 = Load(x + c), v1 = Load(x + c + 4), v2 = Load(x + c + 8),
                  v3 = Load(x + c + 12);
    a0 = Fma(k + c, v0, a0);
    a1 = Fma(k + c + 4, v1, a1);
    a2 = Fma(k + c + 8, v2, a2);
    a3 = Fma(k + c + 12, v3, a3);
    b0 = Fma(k + S + c, v0, b0);
    b1 = Fma(k + S + c + 4, v1, b1);
    b2 = Fma(k + S + c + 8, v2, b2);
    b3 = Fma(k + S + c + 12, v3, b3);
  }
  const __m256d ra = _mm256_add_pd(_mm256_add_pd(a0, a1), _mm256_add_pd(a2, a3));
  const __m256d rb = _mm256_add_pd(_mm256_add_pd(b0, b1), _mm256_add_pd(b2, b3));
  // Lanes 0 and 1 of the pairwise sums hold the two rows' halves.
  const __m256d h = _mm256_hadd_pd(ra, rb);
  const __m128d t = _mm_add_pd(_mm256_castpd256_pd128(h), _mm256_extractf128_pd(h, 1));
  _mm_storeu_pd(out, _mm_fmadd_pd(_mm_loadu_pd(first), _mm_set1_pd(newest), t));
}

FERRO_AVX2 double Dot1(const double* k, const double* x, int n) noexcept {
  __m256d a0 = _mm256_setzero_pd(), a1 = a0, a2 = a0, a3 = a0;
  for (int c = 0; c < n; c += 16) {
    a0 = Fma(k + c, Load(x + c), a0);
    a1 = Fma(k + c + 4, Load(x + c + 4), a1);
    a2 = Fma(k + c + 8, Load(x + c + 8), a2);
    a3 = Fma(k + c + 12, Load(x + c + 12), a3);
  }
  return HorizontalSum(_mm256_add_pd(_mm256_add_pd(a0, a1), _mm256_add_pd(a2, a3)));
}

FERRO_AVX2 void RowsAvx2(const double* first, const double* coef, int rows, double newest,
                         const double* x, int n, double* out) noexcept {
  switch (rows) {
    case 8: Rows8(first, coef, newest, x, n, out); return;
    case 4: Rows4(first, coef, newest, x, n, out); return;
    case 2: Rows2(first, coef, newest, x, n, out); return;
    default:
      for (int r = 0; r < rows; ++r)
        out[r] = first[r] * newest + Dot1(coef + r * kPhaseRowStride, x, n);
      return;
  }
}

// One long dot product with eight partial sums in flight.
FERRO_AVX2 double DotAvx2(const double* k, const double* x, int n) noexcept {
  __m256d a0 = _mm256_setzero_pd(), a1 = a0, a2 = a0, a3 = a0, a4 = a0, a5 = a0, a6 = a0,
          a7 = a0;
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    a0 = Fma(k + i, Load(x + i), a0);
    a1 = Fma(k + i + 4, Load(x + i + 4), a1);
    a2 = Fma(k + i + 8, Load(x + i + 8), a2);
    a3 = Fma(k + i + 12, Load(x + i + 12), a3);
    a4 = Fma(k + i + 16, Load(x + i + 16), a4);
    a5 = Fma(k + i + 20, Load(x + i + 20), a5);
    a6 = Fma(k + i + 24, Load(x + i + 24), a6);
    a7 = Fma(k + i + 28, Load(x + i + 28), a7);
  }
  if (i < n) {  // one block of 16 left
    a0 = Fma(k + i, Load(x + i), a0);
    a1 = Fma(k + i + 4, Load(x + i + 4), a1);
    a2 = Fma(k + i + 8, Load(x + i + 8), a2);
    a3 = Fma(k + i + 12, Load(x + i + 12), a3);
  }
  const __m256d s = _mm256_add_pd(_mm256_add_pd(_mm256_add_pd(a0, a1), _mm256_add_pd(a2, a3)),
                                  _mm256_add_pd(_mm256_add_pd(a4, a5), _mm256_add_pd(a6, a7)));
  return HorizontalSum(s);
}

#undef FERRO_AVX2

// ---- AVX-512 for the long dot product, which is limited by its loads (each
// multiply-add reads a coefficient and a history value): a 64-byte load feeds
// twice the multiply-adds of a 32-byte one. Below kWideDotMin the extra
// reduction outweighs that, and the rows (a reduction per row) gain nothing.
constexpr int kWideDotMin = 256;

#define FERRO_AVX512 __attribute__((target("avx512f,fma")))

// The total of eight lanes (the library's own reduction trips a false
// uninitialised-value warning in this compiler's headers).
FERRO_AVX512 inline double Total8(__m512d v) noexcept {
  const __m256d h = _mm256_add_pd(__builtin_shufflevector(v, v, 0, 1, 2, 3),
                                  __builtin_shufflevector(v, v, 4, 5, 6, 7));
  const __m128d s = _mm_add_pd(_mm256_castpd256_pd128(h), _mm256_extractf128_pd(h, 1));
  return _mm_cvtsd_f64(_mm_add_sd(s, _mm_unpackhi_pd(s, s)));
}

FERRO_AVX512 inline __m512d Fma8(const double* a, __m512d x, __m512d acc) noexcept {
  return _mm512_fmadd_pd(_mm512_loadu_pd(a), x, acc);
}

// One long dot product with eight partial sums of eight lanes in flight.
FERRO_AVX512 double DotAvx512(const double* k, const double* x, int n) noexcept {
  __m512d a0 = _mm512_setzero_pd(), a1 = a0, a2 = a0, a3 = a0, a4 = a0, a5 = a0, a6 = a0,
          a7 = a0;
  int i = 0;
  for (; i + 64 <= n; i += 64) {
    a0 = Fma8(k + i, _mm512_loadu_pd(x + i), a0);
    a1 = Fma8(k + i + 8, _mm512_loadu_pd(x + i + 8), a1);
    a2 = Fma8(k + i + 16, _mm512_loadu_pd(x + i + 16), a2);
    a3 = Fma8(k + i + 24, _mm512_loadu_pd(x + i + 24), a3);
    a4 = Fma8(k + i + 32, _mm512_loadu_pd(x + i + 32), a4);
    a5 = Fma8(k + i + 40, _mm512_loadu_pd(x + i + 40), a5);
    a6 = Fma8(k + i + 48, _mm512_loadu_pd(x + i + 48), a6);
    a7 = Fma8(k + i + 56, _mm512_loadu_pd(x + i + 56), a7);
  }
  for (; i < n; i += 16) {  // blocks of 16 left
    a0 = Fma8(k + i, _mm512_loadu_pd(x + i), a0);
    a1 = Fma8(k + i + 8, _mm512_loadu_pd(x + i + 8), a1);
  }
  const __m512d s = _mm512_add_pd(_mm512_add_pd(_mm512_add_pd(a0, a1), _mm512_add_pd(a2, a3)),
                                  _mm512_add_pd(_mm512_add_pd(a4, a5), _mm512_add_pd(a6, a7)));
  return Total8(s);
}

FERRO_AVX512 double DotWide(const double* k, const double* x, int n) noexcept {
  return n >= kWideDotMin ? DotAvx512(k, x, n) : DotAvx2(k, x, n);
}

#undef FERRO_AVX512

struct Dispatch {
  void (*rows)(const double*, const double*, int, double, const double*, int, double*) noexcept;
  double (*dot)(const double*, const double*, int) noexcept;
  const char* name;
};

// Constant-initialised to the portable code, so that a call made before the
// library's own start-up code has run is still correct; upgraded once while
// the library loads, before any plug-in object exists, and only read after.
constinit Dispatch kDispatch = {RowsPortable, DotPortable, "portable"};

const bool kChosen = [] {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx2") &&
      __builtin_cpu_supports("fma"))
    kDispatch = {RowsAvx2, DotWide, "avx2+fma, avx512f long dots"};
  else if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
    kDispatch = {RowsAvx2, DotAvx2, "avx2+fma"};
  return true;
}();

}  // namespace

void PhaseDotRows(const double* first, const double* coef, int rows, double newest,
                  const double* older, int length, double* out) noexcept {
  kDispatch.rows(first, coef, rows, newest, older, length, out);
}

double PhaseDot(const double* coef, const double* x, int length) noexcept {
  return kDispatch.dot(coef, x, length);
}

const char* PhaseDotImplementation() noexcept { return kDispatch.name; }
