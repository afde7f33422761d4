/*
 * Gives a fuzz target a temporary working folder and serves it one input, as an embedded resource
 * or as a file there. EnterScratchFolder has to run first, because the files are written by name
 * into the current directory. Both Serve functions rewrite the shared g_table, so each call
 * replaces the input before it.
 */
#include "fuzz/fuzz_input.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/win32/embedded_table.h"

namespace fuzz {
namespace {

platform::EmbeddedResource g_table[2] = {};
bool g_inScratch = false;
char g_scratch[512];

// The scratch folder goes at the end of the run, with the files in it.
void RemoveScratchFolder() {
    if (DIR* dir = opendir(g_scratch)) {
        while (const dirent* e = readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                unlinkat(dirfd(dir), e->d_name, 0);
        closedir(dir);
    }
    rmdir(g_scratch);
}

}  // namespace

void EnterScratchFolder(int* argc, char*** argv) {
    if (g_inScratch) return;
    // The fuzzer opens its corpus folders and writes its findings after
    // this; paths given relative to the folder it was started in are made
    // absolute first.
    char here[512];
    if (!getcwd(here, sizeof here)) std::abort();
    for (int i = 1; argc && argv && i < *argc; ++i) {
        const char* arg = (*argv)[i];
        const char* prefix = std::strncmp(arg, "-artifact_prefix=", 17) == 0 ? arg + 17 : nullptr;
        const char* path = prefix ? prefix : (arg[0] != '-' ? arg : nullptr);
        if (!path || path[0] == '/') continue;
        // Room for both strings, the slash and the closing null. Started in /work, "corpus"
        // becomes "/work/corpus" and "-artifact_prefix=out/" becomes
        // "-artifact_prefix=/work/out/": 17 is the length of the option's name, which is printed
        // first, and a plain path prints 0 characters there.
        const size_t size = std::strlen(arg) + std::strlen(here) + 2;
        char* absolute = static_cast<char*>(std::malloc(size));  // kept for the run
        if (!absolute) std::abort();
        std::snprintf(absolute, size, "%.*s%s/%s", prefix ? 17 : 0, arg, here, path);
        (*argv)[i] = absolute;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::snprintf(g_scratch, sizeof g_scratch, "%s/zorva-fuzz-XXXXXX", tmp && *tmp ? tmp : "/tmp");
    // mkdtemp replaces the X's in g_scratch itself, so RemoveScratchFolder later finds the real
    // name there.
    if (!mkdtemp(g_scratch) || chdir(g_scratch) != 0) {
        std::perror("zorva fuzz: scratch folder");
        std::abort();
    }
    g_inScratch = true;
    std::atexit(RemoveScratchFolder);
}

void WriteInputFile(const char* name, const uint8_t* data, size_t size) {
    const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Require(fd >= 0);
    size_t done = 0;
    // write may take fewer bytes than asked, so the rest is offered again; an empty input skips
    // the loop and leaves an empty file.
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
        Require(n > 0);
        done += static_cast<size_t>(n);
    }
    close(fd);
}

void ServeAsResource(const char* name, platform::ResourceType type, const uint8_t* data,
                     size_t size) {
    platform::ForgetFileResources();
    g_table[0] = platform::EmbeddedResource{name, type, data, data + size};
    g_table[1] =
        platform::EmbeddedResource{nullptr, platform::ResourceType::Bitmap, nullptr, nullptr};
    platform::UseEmbeddedTable(g_table);
    // A file of this name may remain from an earlier ServeAsFile; when there is none, the failed
    // unlink does no harm.
    unlink(name);
}

void ServeAsFile(const char* name, const uint8_t* data, size_t size) {
    platform::ForgetFileResources();
    // A first entry without a name leaves the table with no resource to find.
    g_table[0] =
        platform::EmbeddedResource{nullptr, platform::ResourceType::Bitmap, nullptr, nullptr};
    platform::UseEmbeddedTable(g_table);
    WriteInputFile(name, data, size);
}

}  // namespace fuzz
