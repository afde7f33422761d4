/*
 * Answers a single codec query with a fixed 18-byte record size, refusing a null target, any codec
 * object or any other metric.
 */
#include "sound/acm.h"

#include <cstring>

#include "platform/fault_injection.h"

MMRESULT acmMetrics(const void* acmObject, uint32_t metric, void* value) {
    if (platform::FaultInjected(platform::Fault::acmMetrics)) return MMSYSERR_ERROR;
    if (!value) return MMSYSERR_INVALPARAM;
    if (acmObject || metric != ACM_METRIC_MAX_SIZE_FORMAT) return MMSYSERR_NOTSUPPORTED;
    const uint32_t size = PCM_FORMAT_RECORD_SIZE;
    std::memcpy(value, &size, sizeof(size));
    return MMSYSERR_NOERROR;
}
