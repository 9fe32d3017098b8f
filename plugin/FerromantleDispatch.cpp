/*
 * Runs each parameter change through three handlers under one lock.
 */
#include "plugin/Ferromantle.h"

void Ferromantle::OnParamChange(int paramIdx) {
  WDL_MutexLock lock(GetMutexPtr());
  // OnDisplayParamChange dereferences GetParam(id) with no range check of its own.
  if (paramIdx < 0 || paramIdx >= kNumParams) return;
  OnEngineParamChange(paramIdx);
  OnDisplayParamChange(paramIdx);
  OnPanelParamChange(paramIdx);
}
