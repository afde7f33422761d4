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
    """Speak text as slowly as will fit n samples with lead-in and tail room."""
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


def _tough(xs, rate):
    """A darker, harder voice: low-pass, a little drive, a short room."""
    xs = sounds.filt(xs, 'hp', rate, 90)
    xs = sounds.filt(xs, 'lp', rate, 4200)
    xs = sounds.soft_clip(sounds.normalise(xs), 1.8)
    dry = list(xs)
    for d, g in ((0.031, 0.22), (0.057, 0.14), (0.083, 0.08)):
        sounds.add_into(xs, dry, g, int(d * rate))
    return sounds.normalise(xs, 0.95)


def _bright(xs, rate):
    xs = sounds.filt(xs, 'hp', rate, 120)
    xs = sounds.soft_clip(sounds.normalise(xs), 1.3)
    dry = list(xs)
    for d, g in ((0.045, 0.18), (0.09, 0.08)):
        sounds.add_into(xs, dry, g, int(d * rate))
    return sounds.normalise(xs, 0.95)


def farewell(rate, n):
    return fitted("Hasta la vista, baby.", 'en-us', 22, rate, n, 0.03, 0.1, 95, _tough)


def welcome(rate, n):
    return fitted("Willkommen!", 'de', 38, rate, n, 0.02, 0.08, 90, _bright)
