// The table of the game's sounds and PlaySound, the one call that plays
// them.

#include "sound/sound.h"

#include "sound/sound_state.h"

SoundObject* SoundTable[SOUND_TABLE_SIZE] = {};

namespace {

struct SoundTableRow {
    int32_t slot;
    const char* resource;
    int32_t buffers;
    const char* failure;
};

constexpr SoundTableRow kSoundTableRows[] = {
    {SND_SHOT, "SHOTGUN", 2, "Cannot Load File Shotgun from Resource"},
    {SND_RELOAD, "LADEN", 2, "Cannot Load File Nachladen from Resource"},
    {SND_EMPTY, "LEER", 1, "Cannot Load File Waffe Leer from Resource"},
    {SND_CRY, "CRY", 1, "Cannot Load File Cry from Resource"},
    {SND_SELECT, "AUSWAHL", 3, "Cannot Load File Auswahl from Resource"},
    {SND_RATCHET, "RATSCH", 1, "Cannot Load File Ratsch from Resource"},
    {SND_FAREWELL, "ASTA", 1, "Cannot Load File Astavalista from Resource"},
    {SND_WELCOME, "WELCOME1", 1, "Cannot Load File Welcome from Resource"},
    {SND_SONG, "SONG", 1, "Cannot Load File Song from Resource"},
};

// Screen position to pan and volume, in hundredths of a decibel: full
// left to nearly full right across the screen, 4.8 dB quieter at the top.
constexpr int32_t kScreenCentreX = 320;
constexpr int32_t kPanPerPixel = 3;
constexpr int32_t kScreenBottomY = 480;

}  // namespace

void LoadSoundTable(HWND hwnd) {
    for (const SoundTableRow& row : kSoundTableRows) {
        SoundTable[row.slot] = CreateSoundObject(SoundDevice, row.resource, row.buffers);
        if (!SoundTable[row.slot]) MessageBoxA(hwnd, row.failure, "ZORVA Error", MB_OK);
    }
}

void PlaySound(int32_t slot, int32_t x, int32_t y) {
    // The arguments are 16-bit values, sign-extended.
    const int32_t s = static_cast<int16_t>(slot);
    const int32_t px = static_cast<int16_t>(x);
    const int32_t py = static_cast<int16_t>(y);

    // Whatever slot plays, the position goes to the shot's current buffer:
    // a sound played while a shot rings moves that shot.
    SoundObject* shot = SoundTable[SND_SHOT];
    LPDIRECTSOUNDBUFFER shotBuffer = shot ? shot->buffers[shot->currentBuffer] : nullptr;
    if (shotBuffer) {
        if (px < 0) {
            shotBuffer->SetPan(DSBPAN_CENTER);
            shotBuffer->SetVolume(DSBVOLUME_MAX);
        } else {
            shotBuffer->SetPan((px - kScreenCentreX) * kPanPerPixel);
            shotBuffer->SetVolume(py - kScreenBottomY);
        }
    }

    // Indexing the table with any slot would read past it; a slot outside
    // the table plays nothing.
    if (s < 0 || s >= SOUND_TABLE_SIZE) return;
    PlaySoundObject(SoundTable[s], 0);
}
