// The game's records as JSON lines, for the headless driver and the tests
// that read its output.

#include "app/state_report.h"

#include <cstring>

#include "app/globals.h"
#include "platform/host.h"
#include "platform/json_text.h"

namespace {

// The comma comes first, so a Field can only follow a member already written. `name` goes out
// unescaped, which suits the plain literals passed here.
void Field(std::FILE* out, const char* name, long long value) {
    std::fprintf(out, ",\"%s\":%lld", name, value);
}

}  // namespace

void PrintState(std::FILE* out, uint64_t presents) {
    // The tick opens the object, so it is written without Field and its leading comma.
    std::fprintf(out, "{\"tick\":%u", static_cast<unsigned>(host::Ticks()));
    Field(out, "state", gameFlow.state);
    Field(out, "phaseCounter", gameFlow.phaseCounter);
    Field(out, "menuSelection", gameFlow.menuSelection);
    std::fputs(",\"playerName\":", out);
    // One byte longer than the stored name: a name that fills all PLAYER_NAME_SIZE bytes still
    // ends in a zero when it is written as a string.
    char name[PLAYER_NAME_SIZE + 1];
    std::memcpy(name, gameFlow.playerName, PLAYER_NAME_SIZE);
    name[PLAYER_NAME_SIZE] = '\0';
    platform::WriteJsonString(out, name);
    Field(out, "newEntryRow", gameFlow.newEntryRow);
    Field(out, "shells", roundStats.shells);
    Field(out, "score", roundStats.score);
    Field(out, "hits", roundStats.hits);
    Field(out, "launched", roundStats.launched);
    Field(out, "shotsFired", roundStats.shotsFired);
    Field(out, "headHits", roundStats.headHits);
    Field(out, "bodyHits", roundStats.bodyHits);
    Field(out, "legHits", roundStats.legHits);
    Field(out, "seconds", roundStats.seconds);
    Field(out, "crosshairStyle", options.crosshairStyle);
    Field(out, "soundOn", options.soundOn);
    Field(out, "soundAvailable", options.soundAvailable);
    Field(out, "introStep", introSequence.step);
    Field(out, "active", objectPool.ActiveCount());
    Field(out, "drops", dropPool.FallingCount());
    Field(out, "mouseX", mouseX);
    Field(out, "mouseY", mouseY);
    Field(out, "presents", static_cast<long long>(presents));
    std::fputs("}\n", out);
    // Flushed so that a program reading through a pipe gets the line now, not when the buffer
    // fills.
    std::fflush(out);
}

void PrintObjects(std::FILE* out) {
    std::fputs("{\"objects\":[", out);
    bool first = true;
    for (int i = 0; i < OBJECT_POOL_SIZE; ++i) {
        const GameObject& o = objectPool.slots[i];
        // Free slots are skipped but the pool index is printed, so with slots 0 and 3 in use the
        // line holds "slot":0 and "slot":3.
        if (o.active != 1) continue;
        // 17 significant digits read back to the same 64-bit value.
        std::fprintf(out,
                     "%s{\"slot\":%d,\"x\":%.17g,\"y\":%.17g,\"vx\":%.17g,\"vy\":%.17g,"
                     "\"elapsed\":%.17g,\"kind\":%d,\"subtype\":%d,\"lifetime\":%d,\"anim\":%d,"
                     "\"frame\":%d,\"animTick\":%d}",
                     first ? "" : ",", i, o.x, o.y, o.vx, o.vy, o.elapsed, o.kind, o.subtype,
                     o.lifetime, o.anim, o.frame, o.animTick);
        // Cleared only once an object is written, so skipped slots at the front leave no stray
        // comma. An empty pool gives {"objects":[]}.
        first = false;
    }
    std::fputs("]}\n", out);
    std::fflush(out);
}
