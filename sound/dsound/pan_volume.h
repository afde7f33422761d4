#pragma once
// DirectSound's pan and volume law: both in hundredths of a decibel, the
// amplitude factor of a level being 10^(dB / 20). Volume (-10000..0)
// attenuates both channels; a pan below 0 attenuates the right channel by
// its amount, a pan above 0 the left one.

#include <cstdint>

struct ChannelGains {
    float left;
    float right;
};

// The amplitude factor of an attenuation given in hundredths of a decibel.
float AmplitudeOfCentibels(int32_t hundredthsDb);

// The gains of both channels for a pan and a volume already within range.
ChannelGains GainsForPanVolume(int32_t pan, int32_t volume);
