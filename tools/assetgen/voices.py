"""The two spoken lines, made with espeak-ng and shaped here."""
import math
import os
import shutil
import struct
import subprocess
import tempfile
import wave

import sounds


class ToolMissing(Exception):
    pass


def require(tool):
    if shutil.which(tool) is None:
        raise ToolMissing(
            f"'{tool}' is not installed; the voices need it (Debian package: {tool}). "
            "Install it with: apt-get install espeak-ng")


def speak(text, voice, pitch, speed, amplitude=160, gap=0):
    """espeak-ng's output for text as floats at its own rate (22050 Hz)."""
    require('espeak-ng')
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, 'v.wav')
        cmd = ['espeak-ng', '-v', voice, '-p', str(pitch), '-s', str(speed),
               '-a', str(amplitude), '-g', str(gap), '-w', path, text]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        with wave.open(path, 'rb') as w:
            assert w.getsampwidth() == 2 and w.getnchannels() == 1
            rate = w.getframerate()
            raw = w.readframes(w.getnframes())
    xs = [v / 32768.0 for v in struct.unpack('<%dh' % (len(raw) // 2), raw)]
    return rate, xs


def trim(xs, threshold=0.01):
    lo = next((i for i, v in enumerate(xs) if abs(v) > threshold), 0)
    hi = next((i for i in range(len(xs) - 1, -1, -1) if abs(xs[i]) > threshold), len(xs) - 1)
    return xs[max(0, lo - 40):hi + 40]


def resample(xs, src, dst):
    if src == dst:
        return list(xs)
    n = int(len(xs) * dst / src)
    out = []
    for i in range(n):
        p = i * src / dst
        k = int(p)
        f = p - k
        a = xs[k] if k < len(xs) else 0.0
        b = xs[k + 1] if k + 1 < len(xs) else 0.0
        out.append(a * (1 - f) + b * f)
    return out


def fitted(text, voice, pitch, rate, n, lead, tail, start_speed, shape):
    """Speak text at start_speed words a minute, faster only if it would not
    fit n samples with its lead-in and tail room."""
    room = n - int((lead + tail) * rate)
    speed = start_speed
    while True:
        src_rate, xs = speak(text, voice, pitch, speed)
        xs = trim(resample(xs, src_rate, rate))
        if len(xs) <= room or speed > 400:
            break
        speed += 5
    xs = shape(xs, rate)
    out = [0.0] * int(lead * rate) + xs
    out = out[:n] + [0.0] * max(0, n - len(out))
    return sounds.fade_out(out, rate, 0.01)


def compress(xs, rate, threshold, ratio, attack=0.004, release=0.09):
    """A plain feed-forward compressor: above threshold the level grows by
    1/ratio; the detector follows peaks quickly and lets go slowly."""
    ka = 1 - math.exp(-1 / (attack * rate))
    kr = 1 - math.exp(-1 / (release * rate))
    env = 0.0
    out = []
    for v in xs:
        a = abs(v)
        env += (a - env) * (ka if a > env else kr)
        g = (env / threshold) ** (1 / ratio - 1) if env > threshold else 1.0
        out.append(v * g)
    return out


def polish(xs, rate, low, high, drive, room_seed):
    """What turns the synthesizer's dry output into a voice in a space: the
    rumble and the buzzy top taken off, the level evened out, a touch of
    drive and a small room (early reflections and a short tail, mixed low)."""
    xs = sounds.filt(xs, 'hp', rate, low)
    xs = sounds.filt(xs, 'lp', rate, high)
    xs = compress(sounds.normalise(xs), rate, 0.3, 3.0)
    xs = sounds.soft_clip(sounds.normalise(xs), drive)
    ir = sounds.room_response(rate, 0.3, [(0.007, 0.16), (0.013, 0.11), (0.022, 0.07)],
                              tail_gain=0.028, tail_start=0.012, rt60=0.28, dark=3500, seed=room_seed)
    xs = sounds.convolve(xs, ir, len(xs) + int(0.12 * rate))
    return sounds.normalise(xs, 0.95)


def _tough(xs, rate):
    """A darker, harder voice for the farewell."""
    return polish(xs, rate, 90, 4200, 1.6, 91)


def _bright(xs, rate):
    """The greeting: clear and open."""
    return polish(xs, rate, 120, 6500, 1.2, 92)


# espeak-ng's Klatt synthesizer with its natural voicing source ('klatt2')
# buzzes less than the default formant voices; both lines are spoken at an
# ordinary pace, not stretched to fill their sound.
def farewell(rate, n):
    return fitted("Hasta la vista, baby.", 'en-us+klatt2', 30, rate, n, 0.03, 0.15, 150, _tough)


def welcome(rate, n):
    return fitted("Willkommen!", 'de+klatt2', 45, rate, n, 0.02, 0.12, 140, _bright)
