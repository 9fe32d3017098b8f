/*
 * Fills, restores and stores the preset slots. Live state enters a slot through SerializeState and
 * leaves it through UnserializeState, so a plug-in overriding one must keep the other in step. New
 * presets take the first empty slot, and the list never grows here. The bank records follow slot
 * order and carry no slot count, so reader and writer need the same number of slots.
 */
#include <algorithm>
#include <cstring>

#include "framework/plug/Base64.h"
#include "framework/plug/IPlugBase.h"

namespace {
IPreset* FirstEmptySlot(std::vector<IPreset>& presets) {
  for (auto& p : presets)
    if (!p.mInitialized) return &p;
  return nullptr;
}

std::string SlotName(const char* name) {
  std::string s = name ? name : "";
  if (s.size() > IPreset::kMaxNameLength) s.resize(IPreset::kMaxNameLength);
  return s;
}
}  // namespace

bool IPlugBase::MakeDefaultPreset(const char* name, int count) {
  bool made = false;
  // Each pass fills the slot it found, so the next search moves on. Asking for 5 with 3 empty
  // slots fills 3 and still answers true.
  for (int i = 0; i < count; ++i) {
    IPreset* slot = FirstEmptySlot(mPresets);
    if (!slot) break;
    ByteChunk chunk;
    SerializeState(&chunk);
    slot->mName = SlotName(name);
    slot->mChunk = std::move(chunk);
    slot->mInitialized = true;
    made = true;
  }
  return made;
}

bool IPlugBase::MakePresetFromBlob(const char* name, const char* base64, int size) {
  IPreset* slot = FirstEmptySlot(mPresets);
  if (!slot || size < 0) return false;
  ByteChunk chunk;
  chunk.Resize(size);
  DecodeBase64(base64, chunk.GetBytes(), size);
  slot->mName = SlotName(name);
  slot->mChunk = std::move(chunk);
  slot->mInitialized = true;
  return true;
}

void IPlugBase::ModifyCurrentPreset(const char* name) {
  IPreset* slot = GetPreset(mCurrentPresetIdx);
  if (!slot) return;
  ByteChunk chunk;
  SerializeState(&chunk);
  slot->mChunk = std::move(chunk);
  slot->mInitialized = true;
  if (name && *name) slot->mName = SlotName(name);
}

bool IPlugBase::RestorePreset(int idx) {
  IPreset* slot = GetPreset(idx);
  if (!slot || !slot->mInitialized) return false;
  // The chunk is read from a copy: the state reader may run code that
  // rewrites the slots (a notice storing the state back, for instance).
  const ByteChunk chunk = slot->mChunk;
  // The position reached doubles as the success mark, so a reader that consumes nothing answers 0
  // and counts as a failure. The current index moves only after this check, leaving the old preset
  // current on refusal.
  if (UnserializeState(&chunk, 0) < 1) return false;
  mCurrentPresetIdx = idx;
  PresetsChangedByHost();
  RedrawParamControls();
  return true;
}

int IPlugBase::FindPresetByName(const char* name) const {
  if (!name) return -1;
  // Unfilled slots are compared too, under their default name "empty"; RestorePreset then refuses
  // such a match.
  for (int i = 0; i < NPresets(); ++i)
    if (mPresets[static_cast<size_t>(i)].mName == name) return i;
  return -1;
}

bool IPlugBase::RestorePresetByName(const char* name) {
  const int idx = FindPresetByName(name);
  return idx >= 0 && RestorePreset(idx);
}

bool IPlugBase::SerializePresets(ByteChunk* chunk) {
  if (!chunk) return false;
  for (const IPreset& p : mPresets) {
    // A filled slot named "Lead" takes 4 bytes of length, 4 of name and 1 of flag before its
    // chunk.
    chunk->Put(static_cast<int32_t>(p.mName.size()));
    chunk->PutBytes(p.mName.data(), static_cast<int>(p.mName.size()));
    const uint8_t filled = p.mInitialized ? 1 : 0;
    chunk->PutBytes(&filled, 1);
    if (p.mInitialized) chunk->PutChunk(p.mChunk);
  }
  return true;
}

int IPlugBase::UnserializePresets(const ByteChunk* chunk, int startPos, int* applied) {
  if (applied) *applied = 0;
  if (!chunk || startPos < 0) return -1;
  int pos = startPos;
  for (int i = 0; i < NPresets(); ++i) {
    int32_t nameLength = 0;
    pos = chunk->Get(&nameLength, pos);
    if (pos < 0) return -1;
    std::string name;
    // Compared with what is left, so that no length can overflow a sum.
    if (nameLength > 0) {
      if (nameLength > chunk->Size() - pos) return -1;
      name.assign(reinterpret_cast<const char*>(chunk->GetBytes()) + pos,
                  static_cast<size_t>(nameLength));
      pos += nameLength;
    }
    uint8_t filled = 0;
    pos = chunk->GetBytes(&filled, 1, pos);
    if (pos < 0) return -1;
    IPreset& slot = mPresets[static_cast<size_t>(i)];
    if (filled) {
      // A record holds no chunk length, so the state reader's answer is what locates the next
      // record. Applying each one also means the live state ends up as the last filled record's,
      // while mCurrentPresetIdx stays put.
      pos = UnserializeState(chunk, pos);
      if (pos < 0) return -1;
      ByteChunk state;
      SerializeState(&state);
      slot.mChunk = std::move(state);
    }
    // A record marked empty frees the slot but leaves its old chunk behind, which RestorePreset
    // ignores while the flag is false.
    slot.mInitialized = filled != 0;
    // A stored name cut short at a zero byte or too long is kept as far as
    // the slot's name can hold; an empty one leaves the old name.
    name.resize(std::strlen(name.c_str()));
    if (!name.empty()) slot.mName = SlotName(name.c_str());
    if (applied) ++*applied;
  }
  return pos;
}
