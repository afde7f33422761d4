#pragma once
// Reading a picture's colour table into palette entries, from a resource
// (info header first) or from a file's bytes (file header first). Entries the
// table does not give keep what they held; a table that does not fit its
// data or announces more than 256 entries changes nothing.

#include "gfx/ddraw/ddraw_types.h"
#include "platform/win32/resources.h"

void TakeResourceColorTable(const platform::ResourceBytes& resource, PALETTEENTRY entries[256]);
void TakeFileColorTable(const platform::ResourceBytes& file, PALETTEENTRY entries[256]);
