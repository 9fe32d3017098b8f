// The saved state: a header naming each range knob's chosen set, then the
// saved parameters' values. Three layouts are read, told apart by the
// double at the start: values only (older than 2.2.5), a version followed
// by the values (older than 2.3.1), and the full header.
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "controls/QEX_IKnobControlText.h"
#include "plugin/Ferromantle.h"

namespace {
constexpr double kFirstVersionWithVersion = 20205.0;
constexpr double kFirstVersionWithHeader = 20301.0;
constexpr int32_t kEndMark = -8675309;
// A stored value equal to this leaves its parameter as it is.
constexpr double kSkipValue = -8675309.0;
constexpr double kSkipTolerance = 2.22e-12;

bool IsSkipValue(double v) { return std::fabs(v - kSkipValue) <= kSkipTolerance; }

struct SavedSet {
  QEX_IKnobControlText* knob;
  int set;
  double value;  // as stored, before any clamp
};

// Everything a chunk says, read before anything is changed.
struct ParsedState {
  bool withSets = false;  // the full header, with range-set pairs
  std::vector<std::array<int32_t, 2>> pairs;
  std::vector<double> values;
  int end = -1;
};

std::optional<ParsedState> Parse(const ByteChunk& chunk, int pos, int nValues) {
  ParsedState s;
  double version = 0.0;
  if (chunk.Size() - pos >= 8) chunk.Get(&version, pos);
  if (!std::isfinite(version)) return std::nullopt;
  int at = pos;
  if (version >= kFirstVersionWithHeader) {
    s.withSets = true;
    int32_t word = 0;
    at = chunk.Get(&word, pos + 8);
    while (at >= 0) {
      std::array<int32_t, 2> pair{};
      at = chunk.Get(&pair[0], at);
      if (at >= 0) at = chunk.Get(&pair[1], at);
      if (at < 0 || pair[0] == kEndMark || pair[1] == kEndMark) break;
      s.pairs.push_back(pair);
    }
    if (at < 0) return std::nullopt;
  } else if (version >= kFirstVersionWithVersion) {
    at = pos + 8;
  }
  if (chunk.Size() - at < 8 * nValues) return std::nullopt;
  s.values.resize(static_cast<size_t>(nValues));
  for (double& v : s.values) {
    at = chunk.Get(&v, at);
    if (!std::isfinite(v)) return std::nullopt;
  }
  s.end = at;
  return s;
}
}  // namespace

bool Ferromantle::SerializeState(ByteChunk* chunk) {
  WDL_MutexLock lock(GetMutexPtr());
  WriteStateHeader(chunk);
  return SerializeParams(chunk);
}

void Ferromantle::WriteStateHeader(ByteChunk* chunk) {
  chunk->Put(static_cast<double>(GetEffectVersion(true)));
  chunk->Put(int32_t{0});
  for (QEX_IKnobControlText* knob : mRangeKnobs) {
    chunk->Put(static_cast<int32_t>(knob->ParamIdx()));
    chunk->Put(static_cast<int32_t>(knob->CurrentSet()));
  }
  chunk->Put(kEndMark);
  chunk->Put(kEndMark);
}

int Ferromantle::UnserializeState(const ByteChunk* chunk, int startPos) {
  if (startPos < 0) return startPos;
  if (!chunk) return -1;
  WDL_MutexLock lock(GetMutexPtr());
  const std::optional<ParsedState> parsed = Parse(*chunk, startPos, mParamCount);
  if (!parsed) return -1;
  mIsLoading = true;

  // Each knob named by a pair (or, for a chunk without pairs, every range
  // knob) takes its whole range first, so that the value stored next is not
  // cut to the set the knob happens to show now.
  std::vector<SavedSet> saved;
  auto widen = [this](QEX_IKnobControlText* knob) {
    IParam* p = GetParam(knob->ParamIdx());
    p->SetMax(knob->EnvelopeMax());
    p->SetMin(knob->EnvelopeMin());
    return p->Value();
  };
  if (parsed->withSets) {
    for (const auto& [param, set] : parsed->pairs)
      for (QEX_IKnobControlText* knob : mRangeKnobs)
        // A set the knob does not have is passed over: the knob keeps its
        // set, and its parameter that set's range.
        if (knob->ParamIdx() == param && set >= 0 && set < knob->NRangeSets())
          saved.push_back({knob, set, widen(knob)});
  } else {
    for (QEX_IKnobControlText* knob : mRangeKnobs) widen(knob);
  }

  for (int i = 0; i < mParamCount; ++i) {
    const double v = parsed->values[static_cast<size_t>(i)];
    if (IsSkipValue(v)) continue;
    GetParam(i)->Set(v);
    for (SavedSet& s : saved)
      if (s.knob->ParamIdx() == i) s.value = v;
  }

  ReapplyStateParams();

  // The knobs take their sets back; a value the set's range cuts is
  // re-applied, since the pass above used it uncut.
  std::vector<double> before(static_cast<size_t>(mParamCount));
  for (int i = 0; i < mParamCount; ++i) before[static_cast<size_t>(i)] = GetParam(i)->Value();
  if (parsed->withSets) {
    for (const SavedSet& s : saved) s.knob->SelectRangeSet(s.set, true, s.value);
  } else {
    for (QEX_IKnobControlText* knob : mRangeKnobs) {
      const double v = GetParam(knob->ParamIdx())->Value();
      if (!knob->SelectRangeSetForValue(v)) knob->SelectRangeSet(knob->CurrentSet(), true, v);
    }
  }
  for (int i = 0; i < mParamCount; ++i)
    if (GetParam(i)->Value() != before[static_cast<size_t>(i)]) OnParamChange(i);

  mIsLoading = false;
  if (IGraphicsLink* g = GetGraphicsLink()) g->SetAllControlsDirty();
  // Band availability follows the restored corners; no notice may follow a
  // restore from the host's saved project to do it.
  UpdateEqBands();
  // The next undo record takes its old value from the restored setting.
  mUndo.RefreshSnapshot();
  return parsed->end;
}

void Ferromantle::ReapplyStateParams() {
  mApplyingState = true;
  for (int i = 0; i < kUndo; ++i) OnParamChange(i);
  OnParamChange(kThreshStop);
  mApplyingState = false;
  // A state may hold several solos on (layouts written before the solos
  // excluded each other in their parameters); the last in id order is in
  // force now, and the others' parameters follow their members so that the
  // state saved next says what the engine does.
  const std::pair<int, const Relaxed<bool>*> solos[] = {
      {kLowSolo, &mLowSolo}, {kMidSolo, &mMidSolo}, {kHiSolo, &mHighSolo},
      {kMsolo, &mMSolo},     {kSsolo, &mSSolo}};
  for (const auto& [id, member] : solos)
    if (!*member) GetParam(id)->Set(0.0);
}

void Ferromantle::PresetsChangedByHost() {
  // Held for the whole notice: the panels, the A/B store and the crossover
  // redesign must not interleave with the host's parameter changes.
  WDL_MutexLock lock(GetMutexPtr());
  ReapplyStateParams();
  ShowPanel(kAdv);
  mAB.Store(-1, -1);
  ResetPanels();
  UpdateEqBands();
  // A preset changed the values without a gesture: the next undo record
  // must take its old value from the preset, not from before it.
  mUndo.RefreshSnapshot();
}
