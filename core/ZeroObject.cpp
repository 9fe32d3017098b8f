#include "core/ZeroObject.h"

ZeroObject::ZeroObject(ZeroObjectHub* hub) : mHub(hub) {
  if (mHub) {
    mHub->Add(this);
    mRegistered = true;
  }
}

ZeroObject::~ZeroObject() {
  if (mRegistered && mHub) mHub->Remove(this);
  mRegistered = false;
}

void ZeroObject::Register(ZeroObjectHub* hub) {
  if (mRegistered && hub == mHub) return;  // listed once only
  // The destructor leaves only the hub the object names last: an object
  // that moves to another hub (or to none) first leaves the one it is in.
  if (mRegistered && mHub) mHub->Remove(this);
  mRegistered = false;
  mHub = hub;
  if (mHub) {
    mHub->Add(this);
    mRegistered = true;
  }
}

void ZeroObject::SetMessage(std::string /*text*/) {}

void ZeroObject::OnMessage(int id, void* data) {
  switch (id) {
    case kMsgStatusText:
      if (data) SetMessage(*static_cast<const std::string*>(data));
      break;
    case kMsgClearHeld:
      if (mClearTarget) {
        const int group = *static_cast<const int*>(data);
        if (group == mClearGroup || group == kClearAll) *mClearTarget = 0.0;
      }
      break;
    default:
      break;
  }
}

void ZeroObjectHub::Remove(ZeroObject* object) {
  for (size_t i = mObjects.size(); i-- > 0;)
    if (mObjects[i] == object) mObjects.erase(mObjects.begin() + static_cast<std::ptrdiff_t>(i));
}

void ZeroObjectHub::Broadcast(int id, void* data) {
  for (size_t i = 0; i < mObjects.size(); ++i) mObjects[i]->OnMessage(id, data);
}
