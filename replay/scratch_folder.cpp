/*
 * Puts a recording's start-up files where the replayed game will look for them, in memory or in a
 * new folder on the disk, and clears that folder afterwards. Both ways choose the place first and
 * then share LayOutStartFiles, which saves by the recorded name alone and so depends on that
 * order.
 */
#include "replay/scratch_folder.h"

#include <cstring>

#include "platform/files/folder_files.h"
#include "platform/files/memory_files.h"
#include "platform/host.h"
#include "store/highscore_table.h"
#include "store/options.h"

namespace replay {
namespace {

// The recorded start-up files where the replay's game will read them.
bool LayOutStartFiles(const ReplayPlan& plan, std::string* reason) {
    for (const RecordedFile& f : plan.startFiles) {
        // A file recorded as absent is skipped, not created empty.
        if (f.found && !host::SaveFileImage(f.name.c_str(), f.bytes.data(), f.bytes.size())) {
            *reason = "cannot lay out " + f.name;
            return false;
        }
    }
    return true;
}

}  // namespace

bool LayOutInMemory(const ReplayPlan& plan, std::string* reason) {
    platform::UseMemoryFiles();
    return LayOutStartFiles(plan, reason);
}

bool EnterScratchFolder(const ReplayPlan& plan, std::string* folder, std::string* reason) {
    int error = 0;
    if (!platform::MakeScratchFolder("zorva-replay-", folder, &error)) {
        *reason = "cannot make a scratch folder: " + std::string(std::strerror(error));
        return false;
    }
    // A failure from here on leaves the folder made, its name in *folder for RemoveScratchFolder.
    if (!platform::EnterFolder(folder->c_str())) {
        *reason = "cannot enter " + *folder;
        return false;
    }
    return LayOutStartFiles(plan, reason);
}

void RemoveScratchFolder(const std::string& folder) {
    if (folder.empty()) return;
    const std::string names[] = {HIGHSCORE_FILE_NAME, OPTIONS_FILE_NAME};
    for (const std::string& name : names) {
        platform::RemoveFolderFile(folder.c_str(), name.c_str());
        platform::RemoveFolderFile(folder.c_str(), (name + ".tmp").c_str());
    }
    // Comes after the files, as the call is for an empty folder.
    platform::RemoveEmptyFolder(folder.c_str());
}

}  // namespace replay
