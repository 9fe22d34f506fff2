#pragma once

// Whether this process can open windows: a display server is named (DISPLAY or
// WAYLAND_DISPLAY), or Qt is told to use a platform that needs none (offscreen, vnc).
// A server started by the bus from a timer, over ssh or in CI may have neither.
bool DisplayAvailable();
