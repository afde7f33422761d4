/*
 * Combines pan and volume as levels first, then converts each channel's sum to an amplitude
 * factor.
 */
#include "sound/dsound/pan_volume.h"

#include <cmath>

float AmplitudeOfCentibels(int32_t hundredthsDb) {
    return static_cast<float>(std::pow(10.0, static_cast<double>(hundredthsDb) / 2000.0));
}

ChannelGains GainsForPanVolume(int32_t pan, int32_t volume) {
    // Pan 600 at volume -1000 gives left -1600 (about 0.158) and right -1000 (about 0.316).
    const int32_t leftDb = volume - (pan > 0 ? pan : 0);
    const int32_t rightDb = volume + (pan < 0 ? pan : 0);
    return ChannelGains{AmplitudeOfCentibels(leftDb), AmplitudeOfCentibels(rightDb)};
}
