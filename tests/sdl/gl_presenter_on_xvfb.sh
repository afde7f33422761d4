#!/bin/bash
# Runs the GPU presenter's comparison on a virtual display of its own
# (own_display.sh), large enough for the frame drawn twice its size.
#   gl_presenter_on_xvfb.sh PATH_TO_TEST [GTEST ARGUMENTS...]
# Exit 77 (skipped) when the virtual display's tools are not installed; the
# test itself exits 77 when the display offers no usable OpenGL.
set -u
exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    bash "$(dirname "$0")/own_display.sh" 1700x1100x24 "$@"
