#include <atomic>
#include <cstdlib>
#include <new>

#include "DisplayEditor.h"

// Every allocation of the process is counted while the flag is up.
namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
}  // namespace

// Kept out of line, so that every call site pairs operator new with operator
// delete: with one of them inlined, its malloc() or free() would meet the
// other operator and be taken for a mismatched pair.
__attribute__((noinline)) void* operator new(std::size_t size) {
  if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// The engine's hand-over to an open editor's displays allocates nothing:
// per-sample history pushes and the end-of-block meter feed included.
TEST(EditorFeedAllocation, BlocksWithTheDisplaysAttachedAllocateNothing) {
  DisplayEditor e;
  e.g->OpenWindow();
  e.Play(0.5, 2);  // the signal's own buffers are made here, outside the count
  std::vector<double> in0(512, 0.7), in1(512, -0.9), out0(512), out1(512);
  double* ins[2] = {in0.data(), in1.data()};
  double* outs[2] = {out0.data(), out1.data()};
  e.SetParam(kClipBypass, 1);
  gAllocations = 0;
  gCounting = true;
  for (int b = 0; b < 50; ++b) e.plug->ProcessDoubleReplacing(ins, outs, 512);
  e.plug->ProcessDoubleReplacing(ins, outs, 0);
  gCounting = false;
  EXPECT_EQ(gAllocations.load(), 0);
  EXPECT_GT(e.plug->mHistory[4]->mNewest.load(), 0);  // the feed really ran
}

}  // namespace
