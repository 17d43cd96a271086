#pragma once
// The X11 side of the desktop: foreground window, window existence, close
// requests and synthesized keys (X Test extension). Only platform/ uses it.
#include <memory>

#include "platform/launch.h"

namespace vx {

// A desktop on the X display named by DISPLAY; nullptr when no display can be
// opened or the X Test extension is missing.
std::unique_ptr<DesktopWindows> openX11Desktop();

// X11 key symbol for a virtual-key code: letters as their lower-case keys,
// digits and other printable codes as the character itself, 18 as the left
// Alt key. 0 when the code has no key.
unsigned long keysymForVirtualKey(int virtualKey);

}  // namespace vx
