#pragma once

// The dot products of the polyphase oversamplers, the engine's hot loop.
// Each coefficient row and its window of history lie in contiguous memory,
// so the sums run over vector loads, with enough independent partial sums
// in flight that the multiply-add units rather than their latency set the
// pace. The implementation is chosen once per process: AVX2 with FMA where
// the processor has both (and AVX-512 for the long dot products of 4X and 8X
// where it has that too), a portable one otherwise. Both sum in another
// order than a plain loop would, so the results agree with it within
// rounding, not bit for bit.

// Coefficient rows are this many doubles apart.
inline constexpr int kPhaseRowStride = 64;
// Lengths handed to the dot products are multiples of this; rows are padded
// with zero coefficients up to it.
inline constexpr int kPhaseDotBlock = 16;

// out[r] = first[r] * newest + sum over c < length of
// coef[r * kPhaseRowStride + c] * older[c], for r < rows: every row against
// the same history. The newest sample comes in a register because it was
// stored a moment ago: a vector load over that store would stall until the
// store reaches the cache. length is a multiple of kPhaseDotBlock, at most
// kPhaseRowStride.
void PhaseDotRows(const double* first, const double* coef, int rows, double newest,
                  const double* older, int length, double* out) noexcept;
// sum over c < length of coef[c] * x[c]; length a multiple of
// kPhaseDotBlock.
double PhaseDot(const double* coef, const double* x, int length) noexcept;

// Which implementation the process runs: "avx2+fma, avx512f long dots",
// "avx2+fma" or "portable".
const char* PhaseDotImplementation() noexcept;
