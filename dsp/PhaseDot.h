#pragma once

// The dot products of the polyphase oversamplers, the engine's hot loop.
// Each coefficient row and its window of history lie in contiguous memory,
// so the sums run over vector loads. The implementation is chosen once per
// process: AVX2 with FMA where the processor has both, a portable one
// otherwise. Both sum in a different order than a plain loop would, so the
// results agree with it within rounding, not bit for bit.

// Coefficient rows are this many doubles apart.
inline constexpr int kPhaseRowStride = 64;
// Lengths handed to the dot products are multiples of this; rows are padded
// with zero coefficients up to it.
inline constexpr int kPhaseDotBlock = 8;

// out[r] = sum over c < length of coef[r * kPhaseRowStride + c] * x[c], for
// r < rows. length is a multiple of kPhaseDotBlock, at most kPhaseRowStride.
void PhaseDotRows(const double* coef, int rows, const double* x, int length,
                  double* out) noexcept;
// sum over c < length of coef[c] * x[c]; length as above.
double PhaseDot(const double* coef, const double* x, int length) noexcept;

// Which implementation the process runs: "avx2+fma" or "portable".
const char* PhaseDotImplementation() noexcept;
