#pragma once
// The form the text probe programs show: a form with one image component,
// laid out by the program, whose creation handler makes the program's drawing
// once. The programs differ only in their layout and in what they draw.

#include "platform/Forms.h"
#include "ximage/Ximage3.h"

class TTextForm : public TForm {
 public:
  TXImage3* xmg = nullptr;

  explicit TTextForm(TComponent* Owner);
  void FormCreate(TObject*);
};

// Shows a TTextForm built from `layout` until it is closed, `draw` run by its
// creation handler; the program's exit status.
int RunTextProbe(const char* layout, void (*draw)(TTextForm&));
