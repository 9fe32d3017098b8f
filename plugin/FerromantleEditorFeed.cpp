#include "plugin/Ferromantle.h"

// Seam: the editor's display controls receive the engine's values here.
void Ferromantle::PushHistorySample(double /*inLevel*/, double /*outLevel*/,
                                    double /*clipLevel*/) noexcept {}
void Ferromantle::FeedEditorBlock() noexcept {}
