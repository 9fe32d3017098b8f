#pragma once
#include "framework/plug/IPlugBase.h"

// The Audio Unit flavour of the plug-in base. On this platform there is no
// component manager; the host layer (framework/host) plays the host's part
// and reaches the plug-in through this class.
class IPlugAU : public IPlugBase {
 public:
  using IPlugBase::IPlugBase;
};
