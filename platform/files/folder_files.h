#pragma once
// The files of one folder the game keeps for itself (its recordings): made
// when missing, listed, read in part and removed, always by a plain name
// inside the folder, and never through a link. Only regular files are
// listed, read or removed: a link, a folder, a device or a pipe named like
// one of the game's files is left alone.

#include <cstddef>
#include <cstdint>

namespace platform {

enum class FolderState {
    Ready,     // the folder is there (it was, or it was made now)
    Missing,   // it is not there and could not be made
    NotFolder  // something else (a file, a link) has its name
};

// Makes `folder` unless a folder of that name is already there. A link is
// not followed, even to a folder.
FolderState MakeFolder(const char* folder);

// Calls `visit` with the name and size of each regular file in `folder`,
// in no particular order, until it returns false. False when the folder
// cannot be read.
using FolderVisit = bool (*)(const char* name, uint64_t bytes, void* context);
bool ListFolderFiles(const char* folder, FolderVisit visit, void* context);

// Reads the first bytes of `folder`/`name` (up to `headSize`) into `head`
// and its last ones (up to `tailSize`) into `tail`, through one opening;
// the counts read go to `headRead` and `tailRead`. False, with nothing
// read, when the name is no regular file or cannot be opened.
bool ReadFolderFileEnds(const char* folder, const char* name, void* head, size_t headSize,
                        size_t* headRead, void* tail, size_t tailSize, size_t* tailRead);

// Removes `folder`/`name` when it is a regular file. True when it is gone.
bool RemoveFolderFile(const char* folder, const char* name);

}  // namespace platform
