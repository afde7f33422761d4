#pragma once
// The 32-bit status our DirectDraw and DirectSound layers return: 0 is
// success, a negative value failure. The values the game tests keep the
// numbers it was written against.

#include <cstdint>

using HRESULT = int32_t;

constexpr HRESULT MakeStatus(uint32_t value) { return static_cast<HRESULT>(value); }
constexpr bool Succeeded(HRESULT status) { return status >= 0; }

constexpr HRESULT E_FAIL = MakeStatus(0x80004005u);
