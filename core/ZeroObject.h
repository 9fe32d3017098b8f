#pragma once
#include <string>
#include <vector>

#include "framework/plug/Relaxed.h"

class ZeroObjectHub;

// Message ids of the plug-in's own bus.
enum EZeroMessage {
  kMsgStatusText = 26,  // data: const std::string*, the status line's new text
  kMsgClearHeld = 28,   // data: const int*, the clear group (10: every group)
};

// Clear groups of kMsgClearHeld.
enum EClearGroup {
  kClearAll = 10,
  kClearFollowers = 12,
  kClearOutputPeaks = 13,
  kClearNone = 15,
};

// Base of every object on the plug-in's message bus. An object built with a
// hub registers at once; one built without may register later. An object is
// in one hub's list at most: registering with another hub (or none) leaves
// the first, and the destructor leaves the hub it is in.
//
// Threads: registration and removal happen only while the plug-in and its
// editor are built or destroyed; messages are delivered on the sender's
// thread.
class ZeroObject {
 public:
  ZeroObject() = default;
  explicit ZeroObject(ZeroObjectHub* hub);
  virtual ~ZeroObject();
  ZeroObject(const ZeroObject&) = delete;
  ZeroObject& operator=(const ZeroObject&) = delete;

  virtual void OnMessage(int id, void* data);
  virtual void Register(ZeroObjectHub* hub);
  // Receives a status text as its own copy; only the status line acts on it.
  virtual void SetMessage(std::string text);

  ZeroObjectHub* GetHub() const { return mHub; }
  bool IsRegistered() const { return mRegistered; }
  void SetClearTarget(Relaxed<double>* target, int group) {
    mClearTarget = target;
    mClearGroup = group;
  }
  int ClearGroup() const { return mClearGroup; }
  void SetClearGroup(int group) { mClearGroup = group; }

 protected:
  ZeroObjectHub* mHub = nullptr;
  bool mRegistered = false;
  // The audio thread writes the target too, so the clear is a relaxed store.
  Relaxed<double>* mClearTarget = nullptr;
  int mClearGroup = kClearNone;
};

// The list of registered objects, in registration order. It does not own
// them, and it must outlive every one of them.
class ZeroObjectHub {
 public:
  void Add(ZeroObject* object) { mObjects.push_back(object); }
  void Remove(ZeroObject* object);
  // Delivers synchronously to every object, re-reading the length before each
  // delivery so that an object appended meanwhile is reached too.
  void Broadcast(int id, void* data);
  int Count() const { return static_cast<int>(mObjects.size()); }
  ZeroObject* At(int i) const { return mObjects[static_cast<size_t>(i)]; }

 private:
  std::vector<ZeroObject*> mObjects;
};
