#pragma once
namespace x11test {
// True when the suite runs on its own Xvfb server.
extern bool haveServer;
}
