#pragma once

#include "platform/page/control.h"

// A label showing a fixed text, as plain text; it takes the size of its text, its place staying
// put.
class TLabel : public TControl {
    Q_OBJECT

public:
    explicit TLabel(TControl* parent, const char* name = "")
        : TControl(parent, name, "span", "label")
    {}
};
