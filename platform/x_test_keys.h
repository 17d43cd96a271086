#pragma once
// Synthesised keys through the X Test extension, in the plugin vexum-xtest
// beside the program (plugins.h): the X11 desktop loads it at the first key
// it sends, so that only a hand-over to the word processor maps the
// extension's libraries. Header-only: the plugin needs nothing of the program.
#include <X11/Xlib.h>

extern "C" {
// Presses (down != 0) or releases the key `keycode` on `display`; 0 when the
// event could not be queued.
using VexumFakeKey = int (*)(Display* display, unsigned int keycode, int down);
}

#define VEXUM_FAKE_KEY_ENTRY "vexumFakeKey"
