#pragma once

class IGraphics;

// What the plug-in base needs of its editor. The graphics object implements
// it, so the plug-in core does not depend on the drawing library.
class IGraphicsLink {
 public:
  virtual ~IGraphicsLink() = default;
  // Moves the controls bound to param (and those that hold it as an
  // auxiliary parameter) to the value; never stores it, never tells the host.
  virtual void SetParameterFromPlug(int param, double value, bool normalized) = 0;
  virtual void SetAllControlsDirty() = 0;
  // Hides or shows every control bound to param; hidden controls are neither
  // drawn nor hit by the mouse.
  virtual void HideControl(int param, bool hide) = 0;
};
