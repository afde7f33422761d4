#!/bin/bash
# Runs the GPU presenter's comparison on a virtual display of its own, large
# enough for the frame drawn twice its size.
#   gl_presenter_on_xvfb.sh PATH_TO_TEST [GTEST ARGUMENTS...]
# Exit 77 (skipped) when the virtual display's tools are not installed; the
# test itself exits 77 when the display offers no usable OpenGL.
set -u
for tool in xvfb-run xauth; do
    command -v $tool >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
done
exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER \
    xvfb-run -a -s "-screen 0 1700x1100x24 -nolisten tcp" "$@"
