/* Preloaded into the game by click_to_sound.py. SDL's disk audio driver
 * writes each period through stdio, which holds about four periods in its
 * buffer before they reach the FIFO: the reader would stamp a period up to
 * 20 ms after the audio callback handed it over. Flushing after every write
 * makes the FIFO's arrival time the hand-over time. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>

typedef size_t (*WriteFunction)(const void*, size_t, size_t, FILE*);

size_t fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    static WriteFunction next;
    if (!next) next = (WriteFunction)dlsym(RTLD_NEXT, "fwrite");
    size_t written = next(data, size, count, stream);
    fflush(stream);
    return written;
}
