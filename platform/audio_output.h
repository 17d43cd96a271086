#pragma once
// Whether this machine has a sound server the program could play on, found
// without loading any audio library: the sound and speech plugins, which
// load the whole audio stack, are loaded only where this says yes.
namespace vx {

// On Linux: a server speaking the PulseAudio protocol (PulseAudio itself, or
// PipeWire's pulse server) is reachable where the audio library looks for
// one by default: PULSE_SERVER names one (trusted as it is, a remote one
// included), or a server listens at $XDG_RUNTIME_DIR/pulse/native or at the
// system-wide /run/pulse/native (/var/run/pulse/native). Not covered: a
// default-server of client.conf, the server an X11 root window names, and a
// server that is not running: the program never has one started for it.
// Elsewhere it answers true and the plugin finds out for itself.
// Cheap enough to ask before every sound: no library, one connect at most
// per place.
bool soundServerReachable();

}  // namespace vx
