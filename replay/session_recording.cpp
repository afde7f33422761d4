/*
 * Turns a recording already under way into one kept in the folder, and only then prunes the
 * folder, because the cleanup needs the kept file's name.
 */
#include "replay/session_recording.h"

#include <cstdio>
#include <cstring>

#include "replay/recording_writer.h"
#include "replay/recording_retention.h"

namespace replay {

namespace {
bool g_said = false;
}  // namespace

void SayNotRecorded(const char* program, const char* folder) {
    if (g_said) return;
    g_said = true;
    std::fprintf(stderr, "%s: this session is not recorded (cannot write %s/)\n", program, folder);
}

bool KeepSessionRecording(const char* program, const char* folder, const HighscoreTable& listed) {
    if (!Recording()) {
        SayNotRecorded(program, folder);
        return false;
    }
    char path[512];
    if (!KeepRecordingIn(folder, path, sizeof path)) {
        SayNotRecorded(program, folder);
        return false;
    }
    // Cleanup takes the bare file name, so "recordings/a" becomes "a"; a path without a slash goes
    // in whole.
    const char* slash = std::strrchr(path, '/');
    CleanRecordings(folder, slash ? slash + 1 : path, listed, kRetentionLimits);
    return true;
}

}  // namespace replay
