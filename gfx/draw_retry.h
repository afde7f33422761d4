#pragma once
// The drawing retry rule every copy and flip runs under: repeat while the
// display is still drawing; on a lost surface restore the surfaces once and
// drop the operation; give up silently on any other failure.

#include "gfx/ddraw/ddraw_types.h"
#include "gfx/display.h"

// Runs op (a callable returning a status) under the rule. Returns the rule's
// status: DD_OK also after a loss that RestoreSurfaces mended, since the
// lost operation is dropped, not repeated. *performed, when given, tells
// whether the operation itself returned DD_OK.
template <typename Op>
HRESULT RunDrawOperation(Op op, bool* performed = nullptr) {
    if (performed) *performed = false;
    for (;;) {
        const HRESULT status = op();
        if (status == DD_OK) {
            if (performed) *performed = true;
            return DD_OK;
        }
        if (status == DDERR_SURFACELOST) return RestoreSurfaces();
        if (status != DDERR_WASSTILLDRAWING) return status;
    }
}

// True when the operation was carried out; false when it was dropped (a
// lost surface, restored or not, or any other failure).
template <typename Op>
bool DrawWithRetry(Op op) {
    bool performed = false;
    RunDrawOperation(op, &performed);
    return performed;
}
