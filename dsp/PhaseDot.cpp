#include "dsp/PhaseDot.h"

#include <immintrin.h>

namespace {

// ---- portable: four partial sums, the same grouping as one vector lane set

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

void RowsPortable(const double* coef, int rows, const double* x, int n, double* out) noexcept {
  for (int r = 0; r < rows; ++r) out[r] = DotPortable(coef + r * kPhaseRowStride, x, n);
}

// ---- AVX2 + FMA

__attribute__((target("avx2,fma"))) inline double HorizontalSum(__m256d v) noexcept {
  const __m128d lo = _mm256_castpd256_pd128(v);
  const __m128d hi = _mm256_extractf128_pd(v, 1);
  const __m128d s = _mm_add_pd(lo, hi);
  return _mm_cvtsd_f64(_mm_add_sd(s, _mm_unpackhi_pd(s, s)));
}

__attribute__((target("avx2,fma"))) double DotAvx2(const double* a, const double* x,
                                                    int n) noexcept {
  __m256d s0 = _mm256_setzero_pd(), s1 = _mm256_setzero_pd();
  __m256d s2 = _mm256_setzero_pd(), s3 = _mm256_setzero_pd();
  int c = 0;
  // Four independent chains hide the FMA latency.
  for (; c + 16 <= n; c += 16) {
    s0 = _mm256_fmadd_pd(_mm256_loadu_pd(a + c), _mm256_loadu_pd(x + c), s0);
    s1 = _mm256_fmadd_pd(_mm256_loadu_pd(a + c + 4), _mm256_loadu_pd(x + c + 4), s1);
    s2 = _mm256_fmadd_pd(_mm256_loadu_pd(a + c + 8), _mm256_loadu_pd(x + c + 8), s2);
    s3 = _mm256_fmadd_pd(_mm256_loadu_pd(a + c + 12), _mm256_loadu_pd(x + c + 12), s3);
  }
  for (; c < n; c += 8) {
    s0 = _mm256_fmadd_pd(_mm256_loadu_pd(a + c), _mm256_loadu_pd(x + c), s0);
    s1 = _mm256_fmadd_pd(_mm256_loadu_pd(a + c + 4), _mm256_loadu_pd(x + c + 4), s1);
  }
  return HorizontalSum(_mm256_add_pd(_mm256_add_pd(s0, s1), _mm256_add_pd(s2, s3)));
}

// Four rows share each load of the history: 1.25 loads per multiply-add
// instead of 2, and eight chains in flight.
__attribute__((target("avx2,fma"))) void FourRowsAvx2(const double* coef, const double* x,
                                                       int n, double* out) noexcept {
  const double* r0 = coef;
  const double* r1 = coef + kPhaseRowStride;
  const double* r2 = coef + 2 * kPhaseRowStride;
  const double* r3 = coef + 3 * kPhaseRowStride;
  __m256d a0 = _mm256_setzero_pd(), a1 = _mm256_setzero_pd();
  __m256d a2 = _mm256_setzero_pd(), a3 = _mm256_setzero_pd();
  __m256d b0 = _mm256_setzero_pd(), b1 = _mm256_setzero_pd();
  __m256d b2 = _mm256_setzero_pd(), b3 = _mm256_setzero_pd();
  for (int c = 0; c < n; c += 8) {
    const __m256d xa = _mm256_loadu_pd(x + c);
    const __m256d xb = _mm256_loadu_pd(x + c + 4);
    a0 = _mm256_fmadd_pd(_mm256_loadu_pd(r0 + c), xa, a0);
    a1 = _mm256_fmadd_pd(_mm256_loadu_pd(r1 + c), xa, a1);
    a2 = _mm256_fmadd_pd(_mm256_loadu_pd(r2 + c), xa, a2);
    a3 = _mm256_fmadd_pd(_mm256_loadu_pd(r3 + c), xa, a3);
    b0 = _mm256_fmadd_pd(_mm256_loadu_pd(r0 + c + 4), xb, b0);
    b1 = _mm256_fmadd_pd(_mm256_loadu_pd(r1 + c + 4), xb, b1);
    b2 = _mm256_fmadd_pd(_mm256_loadu_pd(r2 + c + 4), xb, b2);
    b3 = _mm256_fmadd_pd(_mm256_loadu_pd(r3 + c + 4), xb, b3);
  }
  a0 = _mm256_add_pd(a0, b0);
  a1 = _mm256_add_pd(a1, b1);
  a2 = _mm256_add_pd(a2, b2);
  a3 = _mm256_add_pd(a3, b3);
  // Transpose-and-add: lane r of the result is row r's total.
  const __m256d h01 = _mm256_hadd_pd(a0, a1);
  const __m256d h23 = _mm256_hadd_pd(a2, a3);
  const __m256d lo = _mm256_permute2f128_pd(h01, h23, 0x20);
  const __m256d hi = _mm256_permute2f128_pd(h01, h23, 0x31);
  _mm256_storeu_pd(out, _mm256_add_pd(lo, hi));
}

__attribute__((target("avx2,fma"))) void RowsAvx2(const double* coef, int rows, const double* x,
                                                   int n, double* out) noexcept {
  int r = 0;
  for (; r + 4 <= rows; r += 4) FourRowsAvx2(coef + r * kPhaseRowStride, x, n, out + r);
  for (; r < rows; ++r) out[r] = DotAvx2(coef + r * kPhaseRowStride, x, n);
}

struct Dispatch {
  double (*dot)(const double*, const double*, int) noexcept;
  void (*rows)(const double*, int, const double*, int, double*) noexcept;
  const char* name;
};

// Constant-initialised to the portable code, so that a call made before the
// library's own start-up code has run is still correct; upgraded once while
// the library loads, before any plug-in object exists, and only read after.
constinit Dispatch kDispatch = {DotPortable, RowsPortable, "portable"};

const bool kChosen = [] {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
    kDispatch = {DotAvx2, RowsAvx2, "avx2+fma"};
  return true;
}();

}  // namespace

void PhaseDotRows(const double* coef, int rows, const double* x, int length,
                  double* out) noexcept {
  kDispatch.rows(coef, rows, x, length, out);
}

double PhaseDot(const double* coef, const double* x, int length) noexcept {
  return kDispatch.dot(coef, x, length);
}

const char* PhaseDotImplementation() noexcept { return kDispatch.name; }
