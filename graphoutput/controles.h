#pragma once
#include "platform/vcl/controls.h"

// A control of the dialogs placed in its parent.
template <class C>
C* Control(TWinControl* padre, int l, int t, int w, int h)
{
    C* c = new C(padre);
    c->SetBounds(l, t, w, h);
    return c;
}
