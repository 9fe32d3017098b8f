#pragma once
#include <memory>

#include "core/ZeroObject.h"

// Owns the plug-in's message hub. The effect lists it as a base ahead of the
// framework's class: bases are destroyed in reverse order, so the hub
// outlives the framework's destructor, which deletes the editor whose
// controls unregister from the hub one by one.
class HubOwner {
 protected:
  HubOwner() = default;
  ~HubOwner() = default;
  HubOwner(const HubOwner&) = delete;
  HubOwner& operator=(const HubOwner&) = delete;

  std::unique_ptr<ZeroObjectHub> mOwnedHub = std::make_unique<ZeroObjectHub>();
};
