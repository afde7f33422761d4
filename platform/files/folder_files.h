#pragma once
// The files of one folder the game keeps for itself (its recordings): made
// when missing, listed, read in part and removed, always by a plain name
// inside the folder, and never through a link. Only regular files are
// listed, read or removed: a link, a folder, a device or a pipe named like
// one of the game's files is left alone. Below them, the few calls on whole
// paths that recordings and replays need; no module above the base calls
// the operating system itself.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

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

// Files named by a whole path (a recording the player names, one the
// driver writes, a replay's scratch folder), for the calls below.

enum class FileOpening {
    Opened,
    Failed,     // not opened: `*error` is the system's error number (0: no stream could be made)
    NotRegular  // a folder, a pipe, a device: never waited on or read
};

// Opens `path` for reading in binary when it is a regular file; a pipe is
// never waited on and a device never read. On Opened, `*file` is the stream
// and `*bytes` the file's size.
FileOpening OpenRegularFile(const char* path, std::FILE** file, uint64_t* bytes, int* error);

// Creates `path` for writing in binary, never over an existing file and
// never through a link. Null when it cannot, with errno set (EEXIST when
// the name is taken).
std::FILE* CreateNewFile(const char* path);

// Makes a new private folder under the system's temporary folder, named
// `prefix` and an ending unique to it; a folder that already exists is
// never used. Its path goes to `path`. False, with the system's error
// number in `*error`, when it cannot.
bool MakeScratchFolder(const char* prefix, std::string* path, int* error);

// Makes `folder` the current folder. False when it cannot.
bool EnterFolder(const char* folder);

// Removes `folder` when it is empty. False when it is not gone.
bool RemoveEmptyFolder(const char* folder);

// The local time at `when`, for naming a file by the time it was made.
bool LocalTime(std::time_t when, std::tm* local);

}  // namespace platform
