/*
 * Checks the byte layout of a saved plug-in state and what reading one does to parameters, knob
 * ranges and engine values. Each test builds a RangeKnobEditor, writes a chunk by hand with
 * PutHeader and PutValues or takes one from the plug-in, passes it to UnserializeState, and
 * compares the answer and the resulting values with what is expected. The later tests go through
 * the host's save and restore or a presets-changed notice, and some render audio through two
 * instances to show that they sound the same. Range sets matter throughout: a knob's chosen set
 * decides the limits that its restored value is clamped to.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/plugin/TestEditor.h"

namespace {

// The test editor with the four range knobs in the state's order: the two
// thresholds with "Mastering", output gain and dB scale with "Fine Detail".
struct RangeKnobEditor : TestEditor {
  RangeKnobEditor() {
    // Static, because the knobs are given its address and the constructor's locals end before the
    // knobs do.
    static IText style(14, &COLOR_BLACK);
    const RangeSet mastering{0.0, -10.0, 0.0, 1.0, 0.01, "dB", "Mastering"};
    // An added set becomes number 1. Set 0 is the full range the knob starts with, which for the
    // start threshold goes down to -44 dB.
    knob[0]->AddRangeSet(mastering);
    knob[1]->AddRangeSet(mastering);
    outGain = new QEX_IKnobControlText(plug, IRECT(641, 336, 705, 414), kOutGain, &knobStrip, &style,
                                       plug->GetHub());
    outGain->AddRangeSet({0.0, -3.0, 3.0, 1.0, 0.01, "dB", "Fine Detail"});
    g->AttachControl(outGain);
    scale = new QEX_IKnobControlText(plug, IRECT(8, 240, 40, 282), kMeterScale, &knobStrip, &style,
                                     plug->GetHub());
    scale->AddRangeSet({-3.0, -10.0, -0.5, 1.5, 0.01, "dB", "Fine Detail"});
    g->AttachControl(scale);
    // The order here is the order of the (id, set) pairs in a saved state: ids 2, 3, 1 and 11. The
    // header words the first test expects depend on it.
    plug->mRangeKnobs = {knob[0], knob[1], outGain, scale};
    // Its default (0) lies below its range and would come back as 1.
    plug->GetParam(kThreshColor)->Set(1.0);
    // The plug-in holds the same four knobs a second time in a plain array, so both must name them
    // in the same order.
    for (int i = 0; i < 4; ++i) plug->mRangeKnob[i] = plug->mRangeKnobs[static_cast<size_t>(i)];
  }

  // Values in id order, the same order in which a chunk stores them, so two results can be
  // compared whole.
  std::vector<double> Saved() const {
    std::vector<double> v;
    for (int i = 0; i < kNumSavedParams; ++i) v.push_back(Value(i));
    return v;
  }
  std::array<int, 4> Sets() const {
    std::array<int, 4> s{};
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = plug->mRangeKnobs[static_cast<size_t>(i)]->CurrentSet();
    return s;
  }
  // Limits change with the selected range set. Comparing them before and after shows whether a
  // read left a parameter with other limits than it had.
  std::vector<std::array<double, 2>> Ranges() const {
    std::vector<std::array<double, 2>> r;
    for (int i = 0; i < kNumSavedParams; ++i) r.push_back({plug->GetParam(i)->GetMin(), plug->GetParam(i)->GetMax()});
    return r;
  }
  // A failed save is reported but the chunk is still returned, since a helper that returns a value
  // cannot use ASSERT.
  ByteChunk State() {
    ByteChunk c;
    EXPECT_TRUE(plug->SerializeState(&c));
    return c;
  }

  // Not deleted here: both knobs are attached to g, and they are also entries 2 and 3 of
  // mRangeKnobs.
  QEX_IKnobControlText* outGain = nullptr;
  QEX_IKnobControlText* scale = nullptr;
};

using Pairs = std::vector<std::array<int32_t, 2>>;
// Set 0 for each range knob, as (parameter id, set number). The pairs take 4 * 8 = 32 bytes.
const Pairs kFirstSets = {{2, 0}, {3, 0}, {1, 0}, {11, 0}};

// Writes an 8-byte version, a 4-byte word, 8 bytes for each pair and two 4-byte end marks. The
// number of pairs is not stored, so only the end mark tells a reader where the values begin.
// Passing endMark = false builds a header without that stop.
void PutHeader(ByteChunk& c, double version, int32_t word, const Pairs& pairs, bool endMark = true) {
  c.Put(version);
  c.Put(word);
  for (const auto& p : pairs) {
    c.Put(p[0]);
    c.Put(p[1]);
  }
  if (endMark) {
    c.Put(int32_t{-8675309});
    c.Put(int32_t{-8675309});
  }
}

// The defaults with a few values changed.
std::vector<double> Setting(RangeKnobEditor& ed, std::initializer_list<std::pair<int, double>> changes) {
  std::vector<double> v;
  // Starts from the defaults, not from what the editor currently shows, so the result does not
  // depend on changes a test made earlier.
  for (int i = 0; i < kNumSavedParams; ++i) v.push_back(ed.plug->GetParam(i)->GetDefault());
  for (auto [id, value] : changes) v[static_cast<size_t>(id)] = value;
  return v;
}

void PutValues(ByteChunk& c, const std::vector<double>& values) {
  for (double v : values) c.Put(v);
}

TEST(StateChunk, WritesThe428ByteLayoutAndReadsItBack) {
  RangeKnobEditor ed;
  ed.host.Initialize();
  ed.knob[0]->SelectRangeSet(1, true, -4.5);
  ed.outGain->SelectRangeSet(1, true, 1.25);
  ed.host.SetParameter(kInGain, 7.5);
  ed.host.SetParameter(kFilterLow, 300.0);
  const std::vector<double> values = ed.Saved();

  const ByteChunk c = ed.State();
  // 8 (version) + 4 (word) + 4 * 8 (pairs) + 8 (end marks) + 47 * 8 (values) = 428.
  ASSERT_EQ(c.Size(), 428);
  double version = 0.0;
  c.Get(&version, 0);
  EXPECT_EQ(version, 20303.0);
  // The word, the pairs (2, 1), (3, 0), (1, 1) and (11, 0), then the two end marks. Sets 1 belong
  // to the start threshold and output gain selected above.
  const std::vector<int32_t> header = {0, 2, 1, 3, 0, 1, 1, 11, 0, -8675309, -8675309};
  for (size_t i = 0; i < header.size(); ++i) {
    // Starts at 1 so that a read that stores nothing cannot pass for one of the expected zeros.
    int32_t w = 1;
    c.Get(&w, 8 + 4 * static_cast<int>(i));
    EXPECT_EQ(w, header[i]) << "word " << i;
  }
  // The first end mark follows the pairs at 12 + 32 = 44. Its raw bytes are checked too, which
  // pins the low byte first.
  EXPECT_EQ(std::vector<uint8_t>(c.GetBytes() + 44, c.GetBytes() + 48), (std::vector<uint8_t>{0x13, 0xa0, 0x7b, 0xff}));
  double first = 0.0;
  // The values begin at 44 + 8 = 52, and id 0 is the input gain.
  c.Get(&first, 52);
  EXPECT_EQ(first, 7.5);

  // Another setting, then back.
  ed.knob[0]->SelectRangeSet(0, true, -30.0);
  ed.outGain->SelectRangeSet(0, true, 12.0);
  ed.scale->SelectRangeSet(1, false);
  ed.host.SetParameter(kInGain, -3.0);
  EXPECT_EQ(ed.plug->UnserializeState(&c, 0), 428);
  EXPECT_EQ(ed.Saved(), values);
  EXPECT_EQ(ed.Sets(), (std::array<int, 4>{1, 0, 1, 0}));
  EXPECT_EQ(ed.plug->GetParam(kThreshStart)->GetMin(), -10.0);
  EXPECT_EQ(ed.plug->GetParam(kOutGain)->GetMax(), 3.0);
  // The engine keeps a linear gain, so a restore must also reach it and not stop at the
  // parameter's dB value.
  EXPECT_EQ(ed.plug->mInGain, ed.plug->GetParam(kInGain)->DBToAmp());
  EXPECT_FALSE(ed.plug->mIsLoading);
}

TEST(StateChunk, LayoutsAreToldApartByTheirFirstDoubleAndReadFromAnyPosition) {
  struct Case {
    const char* what;
    int start;
    std::function<void(ByteChunk&, const std::vector<double>&)> put;
    // The position after the last byte read, not a byte count: the 428-byte layout placed at 100
    // answers 528.
    int answer;
  };
  // A first double of 20301 or more is followed by a header, 20205 and 20300.99 by the values at
  // once (8 + 376 = 384). In the layout with values only, the first double is itself the input
  // gain, here 5. A header without pairs takes 8 + 4 + 8 = 20 bytes, hence 396.
  const std::vector<Case> cases = {
      {"factory layout, version 20301, word 2", 0,
       [](ByteChunk& c, const auto& v) { PutHeader(c, 20301.0, 2, kFirstSets); PutValues(c, v); }, 428},
      {"the same at position 100 of a larger chunk", 100,
       [](ByteChunk& c, const auto& v) { PutHeader(c, 20301.0, 2, kFirstSets); PutValues(c, v); }, 528},
      {"values only, 376 bytes", 0, [](ByteChunk& c, const auto& v) { PutValues(c, v); }, 376},
      {"values only at position 100", 100, [](ByteChunk& c, const auto& v) { PutValues(c, v); }, 476},
      {"version 20205, 384 bytes", 0, [](ByteChunk& c, const auto& v) { c.Put(20205.0); PutValues(c, v); }, 384},
      {"version just below 20301", 0,
       [](ByteChunk& c, const auto& v) { c.Put(20300.99); PutValues(c, v); }, 384},
      {"a header without pairs", 0,
       [](ByteChunk& c, const auto& v) { PutHeader(c, 20303.0, 0, {}); PutValues(c, v); }, 396},
  };
  for (const Case& k : cases) {
    RangeKnobEditor ed;
    // The threshold colour is set to 1 because its default of 0 lies below its range and would not
    // compare equal after the read.
    const std::vector<double> v = Setting(ed, {{kInGain, 5.0}, {kThreshStart, -12.0}, {kLink, 1.0}, {kThreshColor, 1.0}});
    ByteChunk c;
    // Filler in front of the state. A reader that ignored the start position would take these
    // bytes for the version.
    for (int i = 0; i < k.start; ++i) c.PutBytes("\x77", 1);
    k.put(c, v);
    c.Put(int32_t{12345});  // whatever follows in a bank is not read
    EXPECT_EQ(ed.plug->UnserializeState(&c, k.start), k.answer) << k.what;
    EXPECT_EQ(ed.Saved(), v) << k.what;
    EXPECT_EQ(ed.Sets(), (std::array<int, 4>{0, 0, 0, 0})) << k.what;
  }
}

TEST(StateChunk, SavedSetsAreRestoredWithValuesOutsideTheSetShownBefore) {
  RangeKnobEditor ed;
  ed.knob[0]->SelectRangeSet(1, false);  // "Mastering", -10..0
  ed.knob[1]->SelectRangeSet(1, false);
  ByteChunk c;
  // (2, 0) brings back the full range, (7, 0) names no range knob, (3, 5)
  // a set the knob does not have: passed over, it keeps "Mastering".
  PutHeader(c, 20301.0, 0, {{2, 0}, {7, 0}, {3, 5}});
  // -30 fits the full range but not "Mastering", so the start threshold survives only if its set
  // is restored before the value is clamped. The end threshold keeps "Mastering" and is cut to
  // -10.
  PutValues(c, Setting(ed, {{kThreshStart, -30.0}, {kThreshStop, -30.0}}));
  EXPECT_EQ(ed.plug->UnserializeState(&c, 0), 8 + 4 + 24 + 8 + 376);
  EXPECT_EQ(ed.Value(kThreshStart), -30.0);
  EXPECT_EQ(ed.knob[0]->CurrentSet(), 0);
  EXPECT_EQ(ed.plug->GetParam(kThreshStart)->GetMin(), -44.0);
  EXPECT_EQ(ed.knob[1]->CurrentSet(), 1);
  EXPECT_EQ(ed.Value(kThreshStop), -10.0);
  EXPECT_EQ(ed.plug->GetParam(kThreshStop)->GetMin(), -10.0);  // not left widened
  EXPECT_DOUBLE_EQ(ed.plug->mThreshStop, ed.plug->GetParam(kThreshStop)->DBToAmp());
}

TEST(StateChunk, OlderLayoutsSelectTheFirstSetHoldingEachValue) {
  RangeKnobEditor ed;
  // Every knob starts on its narrow set, so a value clamped to the old limits would show.
  for (auto* k : ed.plug->mRangeKnobs) k->SelectRangeSet(1, false);
  ByteChunk c;
  c.Put(20205.0);
  // This layout stores no sets, so they follow from the values. -5 fits both sets of the end
  // threshold and the first wins; -0.75 fits only the second set of the dB scale.
  PutValues(c, Setting(ed, {{kThreshStart, -30.0}, {kThreshStop, -5.0}, {kOutGain, 10.0}, {kMeterScale, -0.75}}));
  EXPECT_EQ(ed.plug->UnserializeState(&c, 0), 384);
  EXPECT_EQ(ed.Value(kThreshStart), -30.0);  // not cut to -10
  EXPECT_EQ(ed.Value(kThreshStop), -5.0);
  EXPECT_EQ(ed.Value(kOutGain), 10.0);
  EXPECT_EQ(ed.Value(kMeterScale), -0.75);  // only "Fine Detail" reaches above -1
  EXPECT_EQ(ed.Sets(), (std::array<int, 4>{0, 0, 0, 1}));
}

TEST(StateChunk, TheSkipValueLeavesAParameterAndItsKnobSetsClampIt) {
  RangeKnobEditor ed;
  ed.host.Initialize();
  ed.host.SetParameter(kInGain, 4.0);
  ed.host.SetParameter(kOutGain, 10.0);
  ByteChunk c;
  PutHeader(c, 20303.0, 0, {{2, 0}, {3, 0}, {1, 1}, {11, 0}});
  // As a stored value, -8675309 means "leave this parameter as it is". It is the same number as
  // the end mark, but here it is a double among the values.
  PutValues(c, Setting(ed, {{kInGain, -8675309.0}, {kOutGain, -8675309.0}, {kClipShape, 0.5}}));
  EXPECT_EQ(ed.plug->UnserializeState(&c, 0), 428);
  EXPECT_EQ(ed.Value(kInGain), 4.0);
  EXPECT_EQ(ed.Value(kClipShape), 0.5);
  // Output Gain keeps its 10 dB, which "Fine Detail" cuts to 3 dB; the
  // engine takes the cut value, not the one the first pass saw.
  EXPECT_EQ(ed.outGain->CurrentSet(), 1);
  EXPECT_EQ(ed.Value(kOutGain), 3.0);
  EXPECT_DOUBLE_EQ(ed.plug->mOutGain, ed.plug->GetParam(kOutGain)->DBToAmp());
}

TEST(StateChunk, ShortOrNonFiniteChunksChangeNothing) {
  struct Case {
    const char* what;
    std::function<ByteChunk(RangeKnobEditor&)> make;
  };
  // A valid chunk that the bad ones are made from. Its input gain of 9 differs from the -6 set
  // below, so even a partly applied chunk is noticed.
  auto full = [](RangeKnobEditor& ed) {
    ByteChunk c;
    PutHeader(c, 20303.0, 0, {{2, 0}, {3, 0}, {1, 0}, {11, 0}});
    PutValues(c, Setting(ed, {{kInGain, 9.0}}));
    return c;
  };
  // The pairs occupy bytes 12 to 43, so a cut at 30 falls inside the third one. A cut at 427 lacks
  // just the last byte.
  auto cut = [full](int size) {
    return [full, size](RangeKnobEditor& ed) {
      ByteChunk c = full(ed), out;
      out.PutBytes(c.GetBytes(), size);
      return out;
    };
  };
  auto withValue = [full](int id, double v) {
    return [full, id, v](RangeKnobEditor& ed) {
      ByteChunk c = full(ed);
      // Overwrites one value in place: with four pairs, the value of a given id sits at 52 + 8 *
      // id.
      std::memcpy(c.GetBytes() + 52 + 8 * id, &v, 8);
      return c;
    };
  };
  const std::vector<Case> cases = {
      {"no end mark", [](RangeKnobEditor& ed) {
         ByteChunk c;
         PutHeader(c, 20303.0, 0, {{2, 0}}, false);
         PutValues(c, Setting(ed, {{kInGain, 9.0}}));  // read as pairs: never ends
         return c;
       }},
      {"ends inside the values", cut(427)},
      {"ends inside the pairs", cut(30)},
      {"ends inside the word", cut(10)},
      {"shorter than a version", cut(6)},
      {"empty", cut(0)},
      {"older layout one value short", [](RangeKnobEditor& ed) {
         ByteChunk c;
         c.Put(20205.0);
         auto v = Setting(ed, {});
         // Leaves 8 + 46 * 8 = 376 bytes, the same size as the layout with values only. The first
         // double has to tell them apart, not the length.
         v.pop_back();
         PutValues(c, v);
         return c;
       }},
      {"NaN value", withValue(kThreshStop, std::nan(""))},
      {"infinite value", withValue(kHarm, -INFINITY)},
      {"NaN version", [full](RangeKnobEditor& ed) {
         ByteChunk c = full(ed);
         const double nan = std::nan("");
         std::memcpy(c.GetBytes(), &nan, 8);
         return c;
       }},
  };
  for (const Case& k : cases) {
    RangeKnobEditor ed;
    ed.host.Initialize();
    ed.knob[0]->SelectRangeSet(1, true, -2.0);
    ed.host.SetParameter(kInGain, -6.0);
    // Everything a read could disturb is recorded first, because a chunk may turn out bad only
    // near its end, after its header has been read.
    const auto values = ed.Saved();
    const auto ranges = ed.Ranges();
    const auto sets = ed.Sets();
    const double inGain = ed.plug->mInGain;
    const ByteChunk c = k.make(ed);
    EXPECT_EQ(ed.plug->UnserializeState(&c, 0), -1) << k.what;
    EXPECT_EQ(ed.Saved(), values) << k.what;
    EXPECT_EQ(ed.Ranges(), ranges) << k.what;
    EXPECT_EQ(ed.Sets(), sets) << k.what;
    EXPECT_EQ(ed.plug->mInGain, inGain) << k.what;
    EXPECT_FALSE(ed.plug->mIsLoading) << k.what;
  }
  RangeKnobEditor ed;
  const ByteChunk c = ed.State();
  // A negative start position comes back unchanged, even with a valid chunk.
  EXPECT_EQ(ed.plug->UnserializeState(&c, -7), -7);
}

TEST(StateChunk, AnIdOrderPassAppliesTheEndThresholdAfterLink) {
  // Link on with one end threshold, then a setting with Link off and
  // another: the engine must take the restored end threshold.
  RangeKnobEditor ed;
  ed.host.Initialize();
  ed.host.SetParameter(kThreshStop, -3.0);
  // While Link is on, the engine ignores the end threshold. If a restore applied -12 with the old
  // Link still on and did not apply it again, the engine would keep a stale threshold although the
  // parameter showed the right one.
  ed.host.SetParameter(kLink, 1.0);
  ByteChunk c;
  PutHeader(c, 20303.0, 0, kFirstSets);
  PutValues(c, Setting(ed, {{kThreshStop, -12.0}, {kLink, 0.0}}));
  ASSERT_EQ(ed.plug->UnserializeState(&c, 0), 428);
  EXPECT_DOUBLE_EQ(ed.plug->mThreshStop, ed.plug->GetParam(kThreshStop)->DBToAmp());

  // The same through a preset slot and its notice.
  ed.host.SetParameter(kLink, 1.0);
  ed.host.SetParameter(kThreshStop, -1.0);  // ignored by the engine while linked
  // Set on the parameter alone, so the engine learns of it only through the notice that follows.
  ed.plug->GetParam(kLink)->Set(0.0);
  ed.plug->PresetsChangedByHost();
  EXPECT_DOUBLE_EQ(ed.plug->mThreshStop, ed.plug->GetParam(kThreshStop)->DBToAmp());
}

TEST(StateChunk, ARestoreDecidesTheBandsFromTheRestoredCorners) {
  RangeKnobEditor source;
  source.host.Initialize();
  source.host.SetParameter(kFilterLow, 300.0);
  source.host.SetParameter(kFilterHigh, 5000.0);
  source.host.SetParameter(kMidGain, 6.0);
  source.host.SetParameter(kMidProcess, 1.0);
  HostStateDictionary dict;
  ASSERT_TRUE(source.host.SaveState(dict));

  RangeKnobEditor target;
  target.host.Initialize();
  ASSERT_TRUE(target.host.RestoreState(dict));
  // The target was never given these corners directly. Both bands must come from the restored
  // values, or the middle band's gain would act on the wrong range.
  EXPECT_TRUE(target.plug->mHasLowBand);
  EXPECT_TRUE(target.plug->mHasHighBand);
  EXPECT_EQ(target.Saved(), source.Saved());
  EXPECT_EQ(target.Sets(), source.Sets());

  // And it sounds as it did.
  const int n = 4096;
  std::vector<float> in(n), outA(n), outB(n);
  for (int i = 0; i < n; ++i) in[static_cast<size_t>(i)] = 0.8f * static_cast<float>(std::sin(0.05 * i) + 0.5 * std::sin(0.9 * i));
  const float* ins[1] = {in.data()};
  float* a[1] = {outA.data()};
  float* b[1] = {outB.data()};
  // Both instances start from a reset, so earlier filter and glide states cannot make the exact
  // comparison below fail.
  source.host.Reset();
  target.host.Reset();
  ASSERT_TRUE(source.host.Render(ins, a, 1, n));
  ASSERT_TRUE(target.host.Render(ins, b, 1, n));
  EXPECT_EQ(outA, outB);
}

// The solo switches in force, as the engine holds them: low, mid, high, M, S.
using SoloMembers = std::array<bool, 5>;
// Reads the engine's flags and not the parameters, since the two can disagree when solos switch
// each other off.
SoloMembers SolosOf(const Ferromantle& p) {
  return {p.mLowSolo, p.mMidSolo, p.mHighSolo, p.mMSolo, p.mSSolo};
}

// Renders the same stereo input through two instances from a reset.
void ExpectSameRender(PluginHost& a, PluginHost& b, const char* what) {
  const int n = 2048;
  std::vector<float> l(n), r(n), aL(n), aR(n), bL(n), bR(n);
  // Left and right differ, so the mid and the side signal are both present and a wrong M or S solo
  // changes the output.
  for (int i = 0; i < n; ++i) {
    l[static_cast<size_t>(i)] = 0.8f * static_cast<float>(std::sin(0.013 * i) + 0.4 * std::sin(0.7 * i));
    r[static_cast<size_t>(i)] = 0.8f * static_cast<float>(std::sin(0.021 * i) - 0.4 * std::sin(1.3 * i));
  }
  const float* ins[2] = {l.data(), r.data()};
  float* outA[2] = {aL.data(), aR.data()};
  float* outB[2] = {bL.data(), bR.data()};
  a.Reset();
  b.Reset();
  ASSERT_TRUE(a.Render(ins, outA, 2, n));
  ASSERT_TRUE(b.Render(ins, outB, 2, n));
  EXPECT_EQ(aL, bL) << what;
  EXPECT_EQ(aR, bR) << what;
}

struct SoloCase {
  const char* name;
  std::vector<std::pair<int, double>> changes;  // host changes, in this order
  SoloMembers inForce;
};

// Solo switches changed in an order other than their ids' must come back
// from the host's saved project as they were left, sound included.
TEST(StateChunk, ARestoreKeepsTheSoloThatWasInForce) {
  // Both corners are needed for low, mid and high bands to exist at once.
  const std::vector<std::pair<int, double>> bands = {{kFilterLow, 200.0}, {kFilterHigh, 4000.0}};
  auto with = [&](std::vector<std::pair<int, double>> more) {
    std::vector<std::pair<int, double>> all = bands;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // In the second case each solo switches off the one before it, leaving the high one. Moving the
  // upper corner to 20000 then removes the high band and its solo, and neither of the earlier
  // solos may come back, after a restore either.
  const SoloCase cases[] = {
      {"a later low solo over an earlier high one", with({{kHiSolo, 1}, {kLowSolo, 1}}),
       {true, false, false, false, false}},
      {"the band whose solo took the others off vanishes",
       with({{kLowSolo, 1}, {kMidSolo, 1}, {kHiSolo, 1}, {kFilterHigh, 20000.0}}),
       {false, false, false, false, false}},
      {"low solo written off again while the mid solo is on", with({{kMidSolo, 1}, {kLowSolo, 0}}),
       {false, true, false, false, false}},
      {"mid/side: M solo after S solo", {{kmsMode, 1}, {kSsolo, 1}, {kMsolo, 1}},
       {false, false, false, true, false}},
      {"mid/side: S solo after M solo", {{kmsMode, 1}, {kMsolo, 1}, {kSsolo, 1}},
       {false, false, false, false, true}},
  };
  for (const SoloCase& c : cases) {
    RangeKnobEditor source;
    source.host.Initialize();
    // The order is the point of the test: the solo switched on last is the one in force.
    for (auto [id, v] : c.changes) source.host.SetParameter(id, v);
    // Checks the source first, so that a restore is not compared with a state that was never
    // reached.
    ASSERT_EQ(SolosOf(*source.plug), c.inForce) << c.name;
    HostStateDictionary dict;
    ASSERT_TRUE(source.host.SaveState(dict));

    RangeKnobEditor target;
    target.host.Initialize();
    ASSERT_TRUE(target.host.RestoreState(dict));
    EXPECT_EQ(SolosOf(*target.plug), c.inForce) << c.name;
    EXPECT_EQ(target.Saved(), source.Saved()) << c.name;
    ExpectSameRender(source.host, target.host, c.name);
  }
}

TEST(StateChunk, AStateWithSeveralSolosOnKeepsTheLastAndSavesOnlyThat) {
  RangeKnobEditor ed;
  ed.host.Initialize();
  ByteChunk c;
  PutHeader(c, 20303.0, 0, kFirstSets);
  // The band solos and the M/S solos form two separate groups with one winner each: mid over low,
  // and S over M.
  PutValues(c, Setting(ed, {{kFilterLow, 200.0}, {kFilterHigh, 4000.0}, {kLowSolo, 1.0},
                            {kMidSolo, 1.0}, {kMsolo, 1.0}, {kSsolo, 1.0}}));
  ASSERT_EQ(ed.plug->UnserializeState(&c, 0), 428);
  EXPECT_EQ(SolosOf(*ed.plug), (SoloMembers{false, true, false, false, true}));
  // The losing switches are cleared in the parameters as well, so the next save holds one solo for
  // each group.
  EXPECT_EQ(ed.Value(kLowSolo), 0.0);
  EXPECT_EQ(ed.Value(kMidSolo), 1.0);
  EXPECT_EQ(ed.Value(kMsolo), 0.0);
  EXPECT_EQ(ed.Value(kSsolo), 1.0);

  // The same through a preset slot's notice.
  ed.plug->GetParam(kLowSolo)->Set(1.0);
  ed.plug->GetParam(kMidSolo)->Set(0.0);
  ed.plug->GetParam(kHiSolo)->Set(1.0);
  ed.plug->PresetsChangedByHost();
  EXPECT_EQ(SolosOf(*ed.plug), (SoloMembers{false, false, true, false, true}));
  EXPECT_EQ(ed.Value(kLowSolo), 0.0);
  EXPECT_EQ(ed.Value(kHiSolo), 1.0);
}

TEST(StateChunk, InitialisationLeavesTheABSlotsAndTheHistoryAlone) {
  RangeKnobEditor ed;
  // Slot 1 is filled before the input gain moves to 5, so copying the current setting onto it
  // would change its contents.
  ed.plug->mAB.Store(1, -1);
  const std::vector<double> b = ed.plug->mAB.Slot(1);
  ed.host.SetParameter(kInGain, 5.0);
  ed.host.Initialize();
  EXPECT_EQ(ed.plug->mAB.Slot(1), b);  // no A/B copy ran
  // A single entry shows that initialisation did not record a step for each parameter.
  EXPECT_EQ(ed.plug->mUndo.UndoStack().size(), 1u);
}

}  // namespace
