/*
 * Owns one plug-in instance and passes the host's calls on to it, answering false, zero or an
 * empty result where no plug-in is open. Audio is cut into pieces of at most mMaxBlock frames,
 * copied as doubles into mIn, processed, and copied back from mOut. Gestures, value changes and
 * program changes are appended to mEvents; latency goes to mReportedLatency instead, and the
 * listener hears of it at the end of a render call.
 */
#include "framework/host/PluginHost.h"

#include <algorithm>

#include "framework/plug/FileBytes.h"
#include "framework/plug/HostIdentity.h"

const char* UnitName(HostParamInfo::Unit unit) {
  switch (unit) {
    case HostParamInfo::Unit::Boolean: return "boolean";
    case HostParamInfo::Unit::Indexed: return "indexed";
    case HostParamInfo::Unit::Custom: return "custom";
    case HostParamInfo::Unit::Generic: break;
  }
  return "generic";
}

PluginHost::PluginHost(Factory factory, std::string hostBundleId)
    : mFactory(std::move(factory)), mHostBundleId(std::move(hostBundleId)) {}

PluginHost::~PluginHost() { Close(); }

bool PluginHost::Open() {
  if (mPlug) return true;
  // Set before the factory runs, so that the host's id is already in place while the plug-in is
  // being constructed.
  SetHostApplicationId(mHostBundleId);
  mPlug.reset(mFactory());
  if (!mPlug) return false;
  // Stays null for a plug-in that is not an IPlugAU; saving and restoring state then answer false,
  // while everything else still works.
  mAU = dynamic_cast<IPlugAU*>(mPlug.get());
  mPlug->SetHostCallbacks(this);
  mPlug->PruneUninitializedPresets();
  // Conversion buffers for the plug-in's own block size; no reset yet, the
  // plug-in announces its latency with its first reset or block.
  if (mMaxBlock == 0) SizeBuffers(mPlug->GetBlockSize());
  return true;
}

void PluginHost::Initialize() {
  if (mPlug) mPlug->OnHostInitialize();
}

void PluginHost::Close() {
  // mAU points into the object mPlug owns, so it is cleared before that object is destroyed.
  mAU = nullptr;
  mPlug.reset();
}

int PluginHost::NParams() const { return mPlug ? mPlug->NParams() : 0; }

HostParamInfo PluginHost::ParameterInfo(int id) const {
  HostParamInfo info;
  const IParam* p = mPlug ? mPlug->GetParam(id) : nullptr;
  if (!p) return info;
  info.id = id;
  info.name = p->GetNameForHost();
  info.writable = p->mHostWritable;
  info.meta = p->mIsMeta;
  info.globalMeta = p->mIsGlobalMeta;
  // The type is tested before the label, so an integer parameter labelled "st" is still Indexed
  // and its customUnit stays empty.
  if (p->Type() == IParam::kTypeBool)
    info.unit = HostParamInfo::Unit::Boolean;
  else if (p->Type() == IParam::kTypeInt)
    info.unit = HostParamInfo::Unit::Indexed;
  else if (!p->GetLabel().empty()) {
    info.unit = HostParamInfo::Unit::Custom;
    info.customUnit = p->GetLabel();
  }
  info.min = p->GetMin();
  info.max = p->GetMax();
  info.defaultValue = p->Value();
  info.displayText = p->GetDisplayForHost();
  return info;
}

std::vector<HostParamInfo> PluginHost::ListParameters() const {
  std::vector<HostParamInfo> out;
  for (int i = 0; i < NParams(); ++i) out.push_back(ParameterInfo(i));
  return out;
}

bool PluginHost::SetParameter(int id, double value) {
  return mPlug && mPlug->SetParameterFromHost(id, value);
}

double PluginHost::GetParameter(int id) const {
  const IParam* p = mPlug ? mPlug->GetParam(id) : nullptr;
  return p ? p->Value() : 0.0;
}

int PluginHost::GetLatency() const { return mPlug ? mPlug->GetLatency() : 0; }

void PluginHost::BeginParamGesture(int param) { mEvents.push_back({Event::Begin, param, 0.0}); }
void PluginHost::ParamValueChanged(int param, double normalized) {
  mEvents.push_back({Event::Value, param, normalized});
}
void PluginHost::EndParamGesture(int param) { mEvents.push_back({Event::End, param, 0.0}); }
// May come from the audio thread: record the figure only, nothing that allocates.
void PluginHost::LatencyChanged(int samples) noexcept { mReportedLatency = samples; }
void PluginHost::ProgramChanged() { mEvents.push_back({Event::Program, -1, 0.0}); }

bool PluginHost::SaveState(HostStateDictionary& dict) {
  if (!mAU) return false;
  // Written into a local first, so that a write that fails halfway leaves the caller's dictionary
  // as it was.
  HostStateDictionary written;
  if (!mAU->WriteClassInfo(written)) return false;
  dict = std::move(written);
  return true;
}

bool PluginHost::RestoreState(const HostStateDictionary& dict) {
  return mAU && mAU->ReadClassInfo(dict);
}

bool PluginHost::SaveStateToFile(const std::string& path) {
  HostStateDictionary dict;
  if (!SaveState(dict)) return false;
  const std::vector<uint8_t>& data = dict[IPlugAU::kDataKey];
  return WriteFileReplacing(path, data.data(), data.size());
}

bool PluginHost::RestoreStateFromFile(const std::string& path) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return false;
  // The file holds the bare chunk with no dictionary around it, so it is wrapped under the data
  // key before going through the usual restore.
  return RestoreState(HostStateDictionary{{IPlugAU::kDataKey, std::move(*bytes)}});
}

std::vector<std::string> PluginHost::ListPresets() const {
  std::vector<std::string> names;
  if (!mPlug) return names;
  // Empty slots are skipped, so a position in this list equals the slot index that ChoosePreset
  // takes only while no empty slot comes before it.
  for (int i = 0; i < mPlug->NPresets(); ++i)
    if (const IPreset* p = mPlug->GetPreset(i); p && p->mInitialized) names.push_back(p->mName);
  return names;
}

bool PluginHost::ChoosePreset(int idx) { return mPlug && mPlug->RestorePreset(idx); }

bool PluginHost::ChoosePreset(const std::string& name) {
  return mPlug && mPlug->RestorePresetByName(name.c_str());
}

int PluginHost::CurrentPreset() const { return mPlug ? mPlug->GetCurrentPresetIdx() : -1; }

void PluginHost::Reset() {
  if (!mPlug) return;
  WDL_MutexLock lock(mPlug->GetMutexPtr());
  mPlug->Reset();
}

// Repeats the plug-in's reset instead of calling Reset, so that resetting and settling happen
// under one hold of the mutex and nothing else that takes it can come between them.
void PluginHost::Settle() {
  if (!mPlug) return;
  WDL_MutexLock lock(mPlug->GetMutexPtr());
  mPlug->Reset();
  mPlug->Settle();
}

void PluginHost::SetSampleRate(double rate) {
  if (!mPlug || !(rate > 0.0)) return;
  mPlug->SetSampleRate(rate);
  Reset();
}

void PluginHost::SizeBuffers(int frames) {
  // At least 1, because RenderBlock advances by mMaxBlock and would never finish with a step of
  // zero.
  mMaxBlock = std::max(frames, 1);
  for (int c = 0; c < 2; ++c) {
    mIn[c].assign(static_cast<size_t>(mMaxBlock), 0.0);
    mOut[c].assign(static_cast<size_t>(mMaxBlock), 0.0);
  }
}

void PluginHost::SetMaxBlockSize(int frames) {
  SizeBuffers(frames);
  // Takes the corrected figure, so a request for 0 frames reaches the plug-in as 1, matching the
  // buffers.
  frames = mMaxBlock;
  if (!mPlug) return;
  mPlug->SetBlockSize(frames);
  Reset();
}

void PluginHost::SetBypass(bool bypass) {
  mBypass = bypass;
  if (!mPlug) return;
  mPlug->SetHostBypass(bypass);
  Reset();
}

bool PluginHost::Render(const float* const* in, float* const* out, int nChannels,
                        int nFrames) noexcept {
  return RenderBlock(in, out, nChannels, nFrames);
}

bool PluginHost::Render(const double* const* in, double* const* out, int nChannels,
                        int nFrames) noexcept {
  return RenderBlock(in, out, nChannels, nFrames);
}

template <typename Sample>
bool PluginHost::RenderBlock(const Sample* const* in, Sample* const* out, int nChannels,
                             int nFrames) noexcept {
  if (!mPlug || (nChannels != 1 && nChannels != 2) || nFrames < 0) return false;
  // With mMaxBlock at 512, a block of 1000 frames is rendered as 512 frames from offset 0 and 488
  // from offset 512.
  for (int done = 0; done < nFrames; done += mMaxBlock)
    RenderPiece(in, out, nChannels, done, std::min(mMaxBlock, nFrames - done));
  // The loop does not run for an empty block, so this call lets the plug-in, unless bypassed,
  // still see it.
  if (nFrames == 0) RenderPiece(in, out, nChannels, 0, 0);
  // Read once, so that the comparison, the remembered figure and the listener's argument agree
  // even if another announcement arrives meanwhile. Several changes within one block give a single
  // call with the latest figure, and a change announced between blocks is delivered by the next
  // one.
  const int latency = mReportedLatency;
  if (latency != mNotifiedLatency) {
    mNotifiedLatency = latency;
    if (mLatencyListener) mLatencyListener(latency);
  }
  return true;
}

template <typename Sample>
void PluginHost::RenderPiece(const Sample* const* in, Sample* const* out, int nChannels,
                             int offset, int n) noexcept {
  if (mBypass) {
    // Where both pointers are the same the samples are already in place, and std::copy must not be
    // given a destination that starts inside its source range.
    for (int c = 0; c < nChannels; ++c)
      if (out[c] != in[c]) std::copy(in[c] + offset, in[c] + offset + n, out[c] + offset);
    return;
  }
  // Both inputs are copied out before any output is written, which is what lets in and out alias.
  // With one channel, channel 0 fills both buffers.
  for (int c = 0; c < 2; ++c) {
    const Sample* src = in[nChannels == 1 ? 0 : c] + offset;
    std::copy(src, src + n, mIn[c].data());
  }
  double* inputs[2] = {mIn[0].data(), mIn[1].data()};
  double* outputs[2] = {mOut[0].data(), mOut[1].data()};
  mPlug->ProcessDoubleReplacing(inputs, outputs, n);
  // The plug-in has filled both outputs; with one channel the second is dropped here.
  for (int c = 0; c < nChannels; ++c) {
    Sample* dst = out[c] + offset;
    for (int i = 0; i < n; ++i) dst[i] = static_cast<Sample>(mOut[c][static_cast<size_t>(i)]);
  }
}
