// Counts every heap allocation made while the audio path runs. This binary
// replaces the global allocation functions, so it holds only these tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <vector>

#include "EngineFixture.h"

// The C library's own entry points: the replacements below forward here, since calling malloc from
// malloc would recurse without end.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace {
// Per thread, so only allocations made by the thread that switched counting on are counted.
thread_local bool tCounting = false;
thread_local long tAllocations = 0;
inline void Note() {
  if (tCounting) ++tAllocations;
}
}  // namespace

extern "C" void* malloc(size_t n) {
  Note();
  return __libc_malloc(n);
}
extern "C" void* calloc(size_t a, size_t b) {
  Note();
  return __libc_calloc(a, b);
}
// Counts as one allocation even when the block could grow in place.
extern "C" void* realloc(void* p, size_t n) {
  Note();
  return __libc_realloc(p, n);
}
extern "C" void free(void* p) { __libc_free(p); }

// Goes straight to __libc_malloc, so one new counts once and not again in malloc. A size of zero
// asks for one byte, because new must not return null.
void* operator new(size_t n) {
  Note();
  if (void* p = __libc_malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// No Note here: the operator new it calls already counts.
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept {
  Note();
  return __libc_malloc(n ? n : 1);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
  Note();
  return __libc_malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }

namespace {

// Blocks with the counter on; answers the allocations they made.
long CountedBlocks(EngineFixture& e, int blocks) {
  // The input is built before the counter goes on, so these vectors do not count.
  std::vector<double> l = Noise(512, 1.8, 21), r = Noise(512, 1.8, 22);
  tAllocations = 0;
  tCounting = true;
  for (int b = 0; b < blocks; ++b) e.Process(l, r);
  tCounting = false;
  return tAllocations;
}

// Shows that the replacements are in effect; without that, the zero counts below would prove
// nothing.
TEST(AudioPathAllocations, CounterSeesAnAllocation) {
  tAllocations = 0;
  tCounting = true;
  auto* p = new std::vector<int>(10);
  tCounting = false;
  delete p;
  EXPECT_GE(tAllocations, 1);
}

TEST(AudioPathAllocations, NoneAtAnySetting) {
  struct Mode {
    const char* name;
    int gainSelect;
    bool bands, process, msMode, dbl;
  };
  const Mode modes[] = {
      {"plain", 1, false, false, false, false},
      {"sum with bands", 0, true, false, false, true},
      {"post with bands", 2, true, false, false, false},
      {"post without bands", 2, false, false, false, false},
      {"band mode", 1, true, true, false, true},
      {"band mode without bands", 1, false, true, false, false},
      {"mid/side band mode", 0, true, true, true, true},
      {"mid/side plain", 1, false, false, true, false},
      {"mid/side sum with bands", 0, true, false, true, false},
      {"mid/side post without bands", 2, false, false, true, true},
  };
  for (int over = 0; over <= 3; ++over) {
    for (const auto& m : modes) {
      // A fresh engine for each mode, so buffers grown under an earlier one cannot hide an
      // allocation.
      EngineFixture e;
      e.Set(kOver, over);
      e.Set(kGainSelect, m.gainSelect);
      e.Set(kDouble, m.dbl);
      e.Set(kmsMode, m.msMode);
      e.Set(kMProc, m.msMode);
      e.Set(kMix, 60.0);
      e.Set(kThreshStart, -10.0);
      e.Set(kThreshStop, -20.0);
      if (m.bands) {
        e.Set(kFilterLow, 200.0);
        e.Set(kFilterHigh, 6000.0);
      }
      for (int id : {kLowProcess, kMidProcess, kHighProcess}) e.Set(id, m.process);
      // Runs with the counter off, as the settings do; counting starts with the first block after
      // them.
      e.ApplyBands();
      EXPECT_EQ(CountedBlocks(e, 30), 0) << m.name << " at oversample index " << over;
      e.Set(kBypass, 1.0);
      EXPECT_EQ(CountedBlocks(e, 3), 0) << m.name << " bypassed";
    }
  }
}

// One engine serves the whole test, so settings pile up: each parameter goes to its maximum, then
// stays at its minimum while later ones are tried.
TEST(AudioPathAllocations, NoneAfterAnyParameterChange) {
  EngineFixture e;
  e.Set(kFilterLow, 150.0);
  e.Set(kFilterHigh, 5000.0);
  e.ApplyBands();
  for (int id = 0; id < kNumSavedParams; ++id) {
    for (const bool toMax : {true, false}) {
      const IParam* p = e.Plug().GetParam(id);
      e.Set(id, toMax ? p->GetMax() : p->GetMin());
      if (id == kFilterLow || id == kFilterHigh) e.ApplyBands();
      EXPECT_EQ(CountedBlocks(e, 4), 0) << ParamSourceName(id) << (toMax ? " at max" : " at min");
    }
  }
  // The reset itself is not counted, only the four blocks that follow it, with the saved
  // parameters still at their minimums.
  e.Host().Reset();
  EXPECT_EQ(CountedBlocks(e, 4), 0) << "after a reset";
}

}  // namespace
