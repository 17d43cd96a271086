#pragma once
// The X11 side of the desktop: foreground window, window existence, close
// requests and synthesized keys (X Test extension, through the plugin of
// x_test_keys.h). Only platform/ uses it.
#include <memory>

#include "platform/launch.h"

namespace vx {

// A desktop on the X display named by DISPLAY; nullptr when no display can be
// opened or the server lacks the X Test extension. Where the extension's
// plugin cannot be loaded, the desktop knows windows but types no keys.
std::unique_ptr<DesktopWindows> openX11Desktop();

// X11 key symbol for a virtual-key code: letters as their lower-case keys,
// digits and other printable codes as the character itself, 18 as the left
// Alt key. 0 when the code has no key.
unsigned long keysymForVirtualKey(int virtualKey);

}  // namespace vx
