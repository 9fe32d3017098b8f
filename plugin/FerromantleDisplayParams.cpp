#include "plugin/Ferromantle.h"

// Seam: this concern's rows of the parameter-change table land here.
void Ferromantle::OnDisplayParamChange(int /*id*/) {}
