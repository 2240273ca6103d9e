#pragma once
// Pictures of windows for people to look at, headless included.
#include <string>

class TControl;

// Renders the control (a form: its client area, menu bar included) to a PNG file.
// Returns false when it cannot be written.
bool GrabToPng(TControl* c, const std::string& path);
