/*
 * Carries parameter changes between host, editor and plug-in, and keeps the identity, latency and
 * preset list beside them. An edit from either side is stored in its IParam under mMutex, passed
 * to the other side, then handed to OnParamChange. Host callbacks and editor link may each be
 * null, and traffic to a missing one is dropped. Saved state covers just the first mParamCount
 * parameters, in list order.
 */
#include "framework/plug/IPlugBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/plug/HostIdentity.h"

namespace {
// "1-1 2-2": space-separated input-output channel counts.
std::vector<ChannelIOConfig> ParseChannelIO(const char* text) {
  // A malformed pair ends the parse but keeps the pairs before it: "1-1 2" yields only {1, 1}, and
  // null or empty text an empty list.
  std::vector<ChannelIOConfig> out;
  const char* p = text ? text : "";
  while (*p) {
    char* end = nullptr;
    const long nIn = std::strtol(p, &end, 10);
    if (end == p || *end != '-') break;
    p = end + 1;
    const long nOut = std::strtol(p, &end, 10);
    if (end == p) break;
    out.push_back({static_cast<int>(nIn), static_cast<int>(nOut)});
    p = end;
    while (*p == ' ') ++p;
  }
  return out;
}
}  // namespace

IPlugBase::IPlugBase(const IPlugInstanceInfo& info, int nParams, const char* channelIOStr,
                     int nPresets, const char* effectName, const char* productName,
                     const char* mfrName, int vendorVersion, int uniqueID, int mfrID, int latency,
                     bool plugDoesMidi, bool plugDoesChunks, bool plugIsInst, int plugScChans)
    : mParamCount(nParams),
      mInstanceInfo(info),
      mEffectName(effectName ? effectName : ""),
      mProductName(productName ? productName : ""),
      mMfrName(mfrName ? mfrName : ""),
      mVersion(vendorVersion),
      mUniqueID(uniqueID),
      mMfrID(mfrID),
      mDoesMidi(plugDoesMidi),
      mStateChunks(plugDoesChunks),
      mIsInstrument(plugIsInst),
      mSideChainChannels(plugScChans),
      mChannelIO(ParseChannelIO(channelIOStr)),
      mLatency(latency) {
  for (int i = 0; i < nParams; ++i) mParams.push_back(std::make_unique<IParam>());
  mPresets.resize(nPresets > 0 ? static_cast<size_t>(nPresets) : 0);
}

IPlugBase::~IPlugBase() {
  // Parameters and presets go first, then the editor with every control.
  mParams.clear();
  mPresets.clear();
  // Both pointers name one object, as AttachGraphics passes its argument twice, so it is deleted
  // once. A GetParam call during that teardown answers null, the list being empty already.
  delete mGraphicsLink;
  mGraphicsLink = nullptr;
  mGraphics = nullptr;
}

// The default passes two channels through. When input and output are the same buffer the samples
// are already in place, and memcpy must not be given overlapping ranges.
void IPlugBase::ProcessDoubleReplacing(double** inputs, double** outputs, int nFrames) {
  for (int c = 0; c < 2; ++c)
    if (inputs[c] != outputs[c]) std::memcpy(outputs[c], inputs[c], sizeof(double) * nFrames);
}

// Each field gets two decimal digits: 0x00010A02 is 1, 10 and 2, which gives 11002. Minor and
// revision must stay below 100 to keep versions distinct and in order.
int IPlugBase::GetEffectVersion(bool decimal) const {
  if (!decimal) return mVersion;
  const int major = (mVersion >> 16) & 0xffff, minor = (mVersion >> 8) & 0xff,
            revision = mVersion & 0xff;
  return major * 10000 + minor * 100 + revision;
}

std::string IPlugBase::GetEffectVersionStr() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "v%d.%d.%d", (mVersion >> 16) & 0xffff, (mVersion >> 8) & 0xff,
                mVersion & 0xff);
  return buf;
}

const char* IPlugBase::GetArchString() const {
#if defined(__x86_64__) || defined(_M_X64)
  return "x64";
#elif defined(__aarch64__)
  return "arm64";
#else
  return "x86";
#endif
}

int IPlugBase::GetHost() {
  if (mHost < 0) mHost = LookUpHost(GetHostApplicationId());
  return mHost;
}

IParam* IPlugBase::GetParam(int idx) const {
  if (idx < 0 || idx >= NParams()) return nullptr;
  return mParams[static_cast<size_t>(idx)].get();
}

// mParamCount stays as it was, so an appended parameter is listed but not saved unless
// SetSavedParamCount takes it in.
int IPlugBase::AppendParam() {
  mParams.push_back(std::make_unique<IParam>());
  return NParams() - 1;
}

void IPlugBase::SetParameterFromGUI(int idx, double normalizedValue) {
  WDL_MutexLock lock(&mMutex);
  IParam* p = GetParam(idx);
  if (!p || !std::isfinite(normalizedValue)) return;
  p->SetNormalized(normalizedValue);
  InformHostOfParamChange(idx, normalizedValue);
  OnParamChange(idx);
}

bool IPlugBase::SetParameterFromHost(int idx, double value) {
  WDL_MutexLock lock(&mMutex);
  IParam* p = GetParam(idx);
  // A NaN would pass any clamp and settle in the engine's filter states.
  if (!p || !std::isfinite(value)) return false;
  p->Set(value);
  // The host sent a real value while the link takes normalised ones, so it is read back from the
  // parameter after clamping.
  if (mGraphicsLink) mGraphicsLink->SetParameterFromPlug(idx, p->GetNormalized(), true);
  OnParamChange(idx);
  return true;
}

void IPlugBase::BeginInformHostOfParamChange(int idx) {
  if (mHostCallbacks) mHostCallbacks->BeginParamGesture(idx);
}

void IPlugBase::InformHostOfParamChange(int idx, double normalizedValue) {
  if (mHostCallbacks) mHostCallbacks->ParamValueChanged(idx, normalizedValue);
}

void IPlugBase::EndInformHostOfParamChange(int idx) {
  if (mHostCallbacks) mHostCallbacks->EndParamGesture(idx);
}

void IPlugBase::InformHostOfProgramChange() {
  if (mHostCallbacks) mHostCallbacks->ProgramChanged();
}

void IPlugBase::OnHostInitialize() {
  WDL_MutexLock lock(&mMutex);
  const int n = std::min(GetFirstActionParam(), NParams());
  for (int i = 0; i < n; ++i) OnParamChange(i);
}

void IPlugBase::SetLatency(int samples) noexcept {
  // Stored first, so a host that calls GetLatency from the notice gets the new figure.
  mLatency = samples;
  if (mHostCallbacks) mHostCallbacks->LatencyChanged(samples);
}

void IPlugBase::AttachGraphicsLink(IGraphics* g, IGraphicsLink* link) {
  mGraphics = g;
  mGraphicsLink = link;
  RedrawParamControls();
}

void IPlugBase::RedrawParamControls() {
  if (!mGraphicsLink) return;
  for (int i = 0; i < NParams(); ++i)
    mGraphicsLink->SetParameterFromPlug(i, mParams[static_cast<size_t>(i)]->GetNormalized(), true);
}

IPreset* IPlugBase::GetPreset(int idx) {
  if (idx < 0 || idx >= NPresets()) return nullptr;
  return &mPresets[static_cast<size_t>(idx)];
}

const char* IPlugBase::GetPresetName(int idx) {
  IPreset* p = GetPreset(idx);
  return p ? p->mName.c_str() : "";
}

void IPlugBase::PruneUninitializedPresets() {
  // Later slots move down, so indexes taken before the call no longer hold. With slots filled,
  // empty, filled and the last one current, two remain and index 2 falls back to 0.
  std::erase_if(mPresets, [](const IPreset& p) { return !p.mInitialized; });
  if (mCurrentPresetIdx >= NPresets()) mCurrentPresetIdx = 0;
}

bool IPlugBase::SerializeParams(ByteChunk* chunk) {
  WDL_MutexLock lock(&mMutex);
  // No count is written, so the reader must use the same mParamCount; three parameters make 24
  // bytes. The second bound covers a saved count larger than the list.
  for (int i = 0; i < mParamCount && i < NParams(); ++i) chunk->Put(mParams[static_cast<size_t>(i)]->Value());
  return true;
}

int IPlugBase::UnserializeParams(const ByteChunk* chunk, int startPos) {
  WDL_MutexLock lock(&mMutex);
  int pos = startPos;
  for (int i = 0; i < mParamCount && i < NParams() && pos >= 0; ++i) {
    double v = 0.0;
    pos = chunk->Get(&v, pos);
    // A failed read turns pos negative, which ends the loop and becomes the answer. Values are
    // only stored here; OnParamChange does not run.
    if (pos >= 0) mParams[static_cast<size_t>(i)]->Set(v);
  }
  return pos;
}
