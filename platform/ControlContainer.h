#pragma once
// What controls are placed on: a component with a native group for their
// widgets, a display scale, and the font its controls take over.

#include "platform/Classes.h"

class Fl_Group;
class TFont;

class TControlContainer : public TComponent {
 public:
  using TComponent::TComponent;

  // Where controls put their widgets.
  virtual Fl_Group* ClientGroup() const = 0;
  // Controls are shown at this many times their stored sizes.
  virtual int Scale() const = 0;
  // The font a control takes over while its ParentFont is set.
  virtual const TFont& ControlsFont() const = 0;
};
