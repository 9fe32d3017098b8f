#include "dsp/CrossoverLanes.h"

// The four-lane values pass only between helpers of this file that are
// always inlined, so the note that their calling convention differs with and
// without AVX concerns no call that is made (an out-of-line call between the
// AVX and the portable code would pass them wrongly, hence always_inline on
// every helper that takes or returns one).
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

using V4 = double __attribute__((vector_size(32)));

struct SectionLanes {
  V4 b0, b1, b2, a1, a2, w1, w2;
};

// One role's filter of every lane: its sections' coefficients and delay
// values gathered into lanes (idle lanes get a pass-through with no state).
template <int kSections>
struct FilterLanes {
  SectionLanes s[kSections];

  void Load(CascadeFilter* const* f) noexcept {
    for (int k = 0; k < kSections; ++k) {
      SectionLanes& v = s[k];
      for (int l = 0; l < CrossoverLanes::kLanes; ++l) {
        CascadeFilter::Coefficients c{1.0, 0.0, 0.0, 0.0, 0.0};
        double w1 = 0.0, w2 = 0.0;
        if (f[l]) {
          CascadeFilter& sec = f[l]->Section(k);
          c = sec.GetCoefficients();
          w1 = sec.W1();
          w2 = sec.W2();
        }
        v.b0[l] = c.b0;
        v.b1[l] = c.b1;
        v.b2[l] = c.b2;
        v.a1[l] = c.a1;
        v.a2[l] = c.a2;
        v.w1[l] = w1;
        v.w2[l] = w2;
      }
    }
  }
  void Store(CascadeFilter* const* f) const noexcept {
    for (int k = 0; k < kSections; ++k)
      for (int l = 0; l < CrossoverLanes::kLanes; ++l)
        if (f[l]) f[l]->Section(k).SetState(s[k].w1[l], s[k].w2[l]);
  }
};
using CrossoverFilterLanes = FilterLanes<CrossoverLanes::kSections>;
using AllpassLanes = FilterLanes<1>;

// The section step with CascadeFilter's own order of operations.
inline __attribute__((always_inline)) V4 Step(SectionLanes& v, V4 x) noexcept {
  const V4 w = x - v.a1 * v.w1 - v.a2 * v.w2;
  const V4 y = v.b0 * w + v.b1 * v.w1 + v.b2 * v.w2;
  v.w2 = v.w1;
  v.w1 = w;
  return y;
}

template <int kSections>
inline __attribute__((always_inline)) V4 Filter(FilterLanes<kSections>& f, V4 x) noexcept {
  for (int k = 0; k < kSections; ++k) x = Step(f.s[k], x);
  return x;
}

inline __attribute__((always_inline)) V4 LoadV(const double* p) noexcept {
  V4 v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
inline __attribute__((always_inline)) void StoreV(double* p, V4 v) noexcept { __builtin_memcpy(p, &v, sizeof v); }

// Every role's filters of the four lanes: a, b, c, d, and the all-pass p.
struct GroupLanes {
  CrossoverFilterLanes f[4];
  AllpassLanes p;
};

// Copies of the state live in locals so that the compiler keeps them in
// registers across the loop. With one corner only a and b are loaded.
template <bool kTwoCorners>
inline __attribute__((always_inline)) void RunLoop(GroupLanes& g, const double (*in)[4],
                                                   double (*outA)[4], double (*outB)[4],
                                                   double (*outC)[4], int n) noexcept {
  CrossoverFilterLanes a = g.f[0], b = g.f[1];
  if constexpr (kTwoCorners) {
    CrossoverFilterLanes c = g.f[2], d = g.f[3];
    AllpassLanes p = g.p;
    for (int i = 0; i < n; ++i) {
      const V4 x = LoadV(in[i]);
      StoreV(outA[i], Filter(p, Filter(a, x)));
      const V4 upper = Filter(b, x);
      StoreV(outC[i], Filter(c, upper));
      StoreV(outB[i], Filter(d, upper));
    }
    g.f[2] = c;
    g.f[3] = d;
    g.p = p;
  } else {
    (void)outC;
    for (int i = 0; i < n; ++i) {
      const V4 x = LoadV(in[i]);
      StoreV(outA[i], Filter(a, x));
      StoreV(outB[i], Filter(b, x));
    }
  }
  g.f[0] = a;
  g.f[1] = b;
}

template <bool kTwoCorners>
void RunPortable(GroupLanes& g, const double (*in)[4], double (*outA)[4], double (*outB)[4],
                 double (*outC)[4], int n) noexcept {
  RunLoop<kTwoCorners>(g, in, outA, outB, outC, n);
}

template <bool kTwoCorners>
__attribute__((target("avx"))) void RunAvx(GroupLanes& g, const double (*in)[4],
                                           double (*outA)[4], double (*outB)[4],
                                           double (*outC)[4], int n) noexcept {
  RunLoop<kTwoCorners>(g, in, outA, outB, outC, n);
}

using RunFn = void (*)(GroupLanes&, const double (*)[4], double (*)[4], double (*)[4],
                       double (*)[4], int) noexcept;
struct Dispatch {
  RunFn oneCorner, twoCorners;
};
// Chosen once while the library loads (see PhaseDot): the portable code
// until then. Both compute the same values; AVX only widens the vectors.
constinit Dispatch kDispatch = {RunPortable<false>, RunPortable<true>};
const bool kChosen = [] {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx")) kDispatch = {RunAvx<false>, RunAvx<true>};
  return true;
}();

}  // namespace

void CrossoverLanes::Run(const double (*in)[kLanes], double (*outA)[kLanes],
                         double (*outB)[kLanes], double (*outC)[kLanes], int n) noexcept {
  CascadeFilter* roles[4][kLanes];
  CascadeFilter* allpass[kLanes];
  bool regular = true;
  for (int l = 0; l < kLanes; ++l) {
    const Lane& ln = lane[l];
    const bool busy = ln.a != nullptr;
    roles[0][l] = ln.a;
    roles[1][l] = busy ? ln.b : nullptr;
    roles[2][l] = busy && twoCorners ? ln.c : nullptr;
    roles[3][l] = busy && twoCorners ? ln.d : nullptr;
    allpass[l] = busy && twoCorners ? ln.p : nullptr;
    if (!busy) continue;
    for (int r = 0; r < (twoCorners ? 4 : 2); ++r)
      if (roles[r][l]->SectionCount() != kSections) regular = false;
    if (twoCorners && ln.p->SectionCount() != 1) regular = false;
  }
  if (!regular) {
    for (int l = 0; l < kLanes; ++l) {
      const Lane& ln = lane[l];
      if (!ln.a) continue;
      for (int i = 0; i < n; ++i) {
        const double x = in[i][l];
        if (twoCorners) {
          outA[i][l] = ln.p->Process(ln.a->Process(x));
          const double upper = ln.b->Process(x);
          outC[i][l] = ln.c->Process(upper);
          outB[i][l] = ln.d->Process(upper);
        } else {
          outA[i][l] = ln.a->Process(x);
          outB[i][l] = ln.b->Process(x);
        }
      }
    }
    return;
  }
  // Only the roles in use are gathered and scattered again.
  const int roleCount = twoCorners ? 4 : 2;
  GroupLanes g;
  for (int r = 0; r < roleCount; ++r) g.f[r].Load(roles[r]);
  if (twoCorners) g.p.Load(allpass);
  (twoCorners ? kDispatch.twoCorners : kDispatch.oneCorner)(g, in, outA, outB, outC, n);
  for (int r = 0; r < roleCount; ++r) g.f[r].Store(roles[r]);
  if (twoCorners) g.p.Store(allpass);
}
