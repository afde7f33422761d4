"""The ten wave sounds, synthesised (effects, jingle) or spoken by espeak-ng (voices).

Every sound is computed as floats in -1..1 at its own rate and stored as
8-bit unsigned mono PCM with exactly the length the game's sound table gives.
"""
import math
import random

TAU = 2 * math.pi


# ---- building blocks -------------------------------------------------------

def zeros(n):
    return [0.0] * n


def noise(n, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


class Biquad:
    """RBJ cookbook filters."""

    def __init__(self, kind, rate, freq, q=0.707):
        w = TAU * freq / rate
        cw, sw = math.cos(w), math.sin(w)
        alpha = sw / (2 * q)
        if kind == 'lp':
            b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
        elif kind == 'hp':
            b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
        elif kind == 'bp':
            b0, b1, b2 = alpha, 0.0, -alpha
        else:
            raise ValueError(kind)
        a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
        self.c = (b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0)

    def run(self, xs):
        b0, b1, b2, a1, a2 = self.c
        x1 = x2 = y1 = y2 = 0.0
        out = []
        for x in xs:
            y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
            x2, x1, y2, y1 = x1, x, y1, y
            out.append(y)
        return out


def filt(xs, kind, rate, freq, q=0.707, passes=1):
    for _ in range(passes):
        xs = Biquad(kind, rate, freq, q).run(xs)
    return xs


def env_exp(n, rate, start, attack, tau):
    out = zeros(n)
    s = int(start * rate)
    for i in range(max(0, s), n):
        t = (i - s) / rate
        a = min(1.0, t / attack) if attack > 0 else 1.0
        out[i] = a * math.exp(-t / tau)
    return out


def mul(a, b):
    return [x * y for x, y in zip(a, b)]


def add_into(dst, src, gain=1.0, at=0):
    for i, v in enumerate(src):
        j = i + at
        if 0 <= j < len(dst):
            dst[j] += v * gain


def resonant_click(n, rate, start, modes, seed, noise_amt=0.3):
    """A metal click: a short noise burst exciting a few decaying resonances (freq, tau, gain)."""
    out = zeros(n)
    rng = random.Random(seed)
    s = int(start * rate)
    for freq, tau, gain in modes:
        ph = rng.uniform(0, TAU)
        for i in range(s, n):
            t = (i - s) / rate
            e = math.exp(-t / tau)
            if e < 1e-4:
                break
            out[i] += gain * e * math.sin(TAU * freq * t + ph)
    burst = int(0.0025 * rate) + 1
    for i in range(s, min(n, s + burst)):
        out[i] += noise_amt * rng.uniform(-1, 1) * (1 - (i - s) / burst)
    return out


def soft_clip(xs, drive):
    k = math.tanh(drive)
    return [math.tanh(drive * x) / k for x in xs]


def normalise(xs, peak=0.97):
    m = max(abs(x) for x in xs) or 1.0
    return [x * peak / m for x in xs]


def fade_out(xs, rate, length):
    n = int(length * rate)
    out = list(xs)
    for k in range(min(n, len(out))):
        out[len(out) - 1 - k] *= k / n
    return out


def to_u8(xs, count, seed=0, rate=11025):
    """8-bit unsigned samples with a little triangular dither, exactly count long.

    The first half millisecond fades in, so every sound starts from silence.
    """
    rng = random.Random(seed)
    out = bytearray(count)
    ramp = max(2, int(0.0005 * rate))
    for i in range(count):
        v = xs[i] if i < len(xs) else 0.0
        if i < ramp:
            v *= i / ramp
        if abs(v) > 1e-6:
            v = v * 127.0 + (rng.random() - rng.random()) * 0.5
        else:
            v = 0.0
        out[i] = max(0, min(255, int(math.floor(128.0 + v + 0.5))))
    return out


# ---- the effects ------------------------------------------------------------

def shotgun(rate, n):
    x = zeros(n)
    nz = noise(n, 11)
    crack = mul(filt(nz, 'hp', rate, 1200), env_exp(n, rate, 0.0, 0.0005, 0.012))
    body = mul(filt(nz, 'lp', rate, 3800), env_exp(n, rate, 0.0, 0.001, 0.07))
    boom = mul(filt(noise(n, 12), 'lp', rate, 420, passes=2), env_exp(n, rate, 0.003, 0.004, 0.16))
    add_into(x, crack, 1.6)
    add_into(x, body, 1.3)
    add_into(x, boom, 2.2)
    # low thump: a falling sine
    ph = 0.0
    for i in range(n):
        t = i / rate
        f = 45 + 75 * math.exp(-t / 0.05)
        ph += TAU * f / rate
        x[i] += 0.7 * math.sin(ph) * math.exp(-t / 0.09) * min(1.0, t / 0.002)
    # room: two early echoes and a diffuse tail
    dry = list(x)
    for delay, g in ((0.047, 0.32), (0.089, 0.22), (0.137, 0.14)):
        add_into(x, filt(dry, 'lp', rate, 1600), g, int(delay * rate))
    tail = mul(filt(noise(n, 13), 'lp', rate, 700, passes=2), env_exp(n, rate, 0.02, 0.03, 0.2))
    add_into(x, tail, 0.9)
    x = soft_clip(normalise(x), 2.2)
    return fade_out(normalise(x), rate, 0.08)


def pistol(rate, n):
    x = zeros(n)
    nz = noise(n, 21)
    add_into(x, mul(filt(nz, 'hp', rate, 1800), env_exp(n, rate, 0, 0.0003, 0.008)), 2.0)
    add_into(x, mul(filt(nz, 'bp', rate, 1700, 0.7), env_exp(n, rate, 0, 0.0005, 0.035)), 3.0)
    ph = 0.0
    for i in range(n):
        t = i / rate
        ph += TAU * (90 + 120 * math.exp(-t / 0.02)) / rate
        x[i] += 0.35 * math.sin(ph) * math.exp(-t / 0.03)
    dry = list(x)
    for delay, g in ((0.061, 0.3), (0.118, 0.18), (0.19, 0.1)):
        add_into(x, filt(dry, 'lp', rate, 2000), g, int(delay * rate))
    add_into(x, mul(filt(noise(n, 22), 'lp', rate, 1100, passes=2), env_exp(n, rate, 0.01, 0.02, 0.12)), 0.7)
    x = soft_clip(normalise(x), 1.8)
    return fade_out(normalise(x), rate, 0.06)


def pump_reload(rate, n):
    x = zeros(n)
    # slide back: a short scrape, then the bolt hits its stop
    scrape = mul(filt(noise(n, 31), 'bp', rate, 2600, 1.5), env_exp(n, rate, 0.0, 0.02, 0.03))
    add_into(x, scrape, 0.5)
    add_into(x, resonant_click(n, rate, 0.05, [(1850, 0.012, 0.8), (3300, 0.008, 0.6), (4700, 0.005, 0.4)], 32), 1.0)
    add_into(x, resonant_click(n, rate, 0.05, [(260, 0.015, 0.5)], 33, 0.0), 1.0)
    # slide forward and lock: the heavier clack
    scrape2 = mul(filt(noise(n, 34), 'bp', rate, 2200, 1.5), env_exp(n, rate, 0.12, 0.015, 0.025))
    add_into(x, scrape2, 0.45)
    add_into(x, resonant_click(n, rate, 0.165, [(980, 0.02, 0.7), (2250, 0.014, 0.8), (4100, 0.008, 0.5)], 35), 1.2)
    add_into(x, resonant_click(n, rate, 0.165, [(150, 0.025, 0.8)], 36, 0.0), 1.0)
    x = soft_clip(normalise(x), 1.5)
    return fade_out(normalise(x, 0.92), rate, 0.03)


def dry_click(rate, n):
    x = zeros(n)
    add_into(x, resonant_click(n, rate, 0.004, [(2900, 0.004, 0.9), (4600, 0.003, 0.6), (1300, 0.006, 0.5)], 41, 0.5), 1.0)
    add_into(x, resonant_click(n, rate, 0.032, [(2400, 0.003, 0.4), (3900, 0.002, 0.3)], 42, 0.2), 0.5)
    return fade_out(normalise(x, 0.8), rate, 0.02)


def ratchet(rate, n):
    x = zeros(n)
    for k in range(5):
        t0 = 0.004 + k * 0.019
        f = 2300 + 180 * k
        add_into(x, resonant_click(n, rate, t0, [(f, 0.003, 0.6), (f * 1.7, 0.002, 0.4)], 50 + k, 0.4), 0.55 + 0.05 * k)
    add_into(x, resonant_click(n, rate, 0.108, [(1150, 0.012, 0.8), (2700, 0.008, 0.8), (4300, 0.005, 0.5)], 60), 1.1)
    add_into(x, resonant_click(n, rate, 0.108, [(180, 0.015, 0.6)], 61, 0.0), 1.0)
    return fade_out(normalise(x, 0.92), rate, 0.015)


def scream(rate, n):
    """A voice screaming 'aaah': harmonics shaped by vowel formants, with jitter and breath."""
    rng = random.Random(71)
    dur = n / rate
    formants_a = [(880, 140, 1.0), (1350, 180, 0.9), (2650, 280, 0.6), (3500, 340, 0.35)]
    formants_o = [(620, 120, 1.0), (1000, 160, 0.7), (2600, 260, 0.35), (3400, 320, 0.18)]

    def envelope(f, t):
        mix = min(1.0, max(0.0, (t - 0.9) / 0.6))         # 'aah' turning towards 'aoh'
        g = 0.04
        for (fa, ba, ga), (fo, bo, go) in zip(formants_a, formants_o):
            fc = fa + (fo - fa) * mix
            bw = ba + (bo - ba) * mix
            gg = ga + (go - ga) * mix
            g += gg / (1 + ((f - fc) / (bw / 2)) ** 2)
        return g

    x = zeros(n)
    phase = 0.0
    jit = 0.0
    drift = 0.0
    breath = filt(noise(n, 72), 'bp', rate, 2800, 0.7)
    for i in range(n):
        t = i / rate
        # pitch contour: a shriek jumping up, wavering, then breaking off downward
        if t < 0.12:
            f0 = 380 + (760 - 380) * (t / 0.12) ** 0.6
        elif t < 1.3:
            f0 = 760 - 120 * (t - 0.12) / 1.18
        else:
            f0 = 640 - 300 * ((t - 1.3) / (dur - 1.3)) ** 1.3
        if i % 40 == 0:
            jit = rng.uniform(-1, 1)
        drift += (jit * 0.02 - drift) * 0.01
        f0 *= 1 + 0.035 * math.sin(TAU * 6.3 * t) + drift
        phase += TAU * f0 / rate
        s = 0.0
        k = 1
        while k * f0 < rate * 0.45 and k <= 12:
            amp = envelope(k * f0, t) / k ** 0.6
            s += amp * math.sin(k * phase + 0.3 * k)
            k += 1
        # roughness: a subharmonic flutter of a strained throat
        s *= 1 + 0.25 * math.sin(phase / 2)
        if t < 0.04:
            a = t / 0.04
        elif t > dur - 0.35:
            a = max(0.0, (dur - t) / 0.35) ** 1.5
        else:
            a = 1.0 - 0.15 * (t - 0.04) / dur
        x[i] = a * (s + 0.14 * breath[i] * (2.5 if t < 0.08 else 1.0))
    x = soft_clip(normalise(x), 1.6)
    return normalise(x, 0.95)


def blip(rate, n):
    x = zeros(n)
    for start, f in ((0.0, 1318.5), (0.055, 1975.5)):
        s = int(start * rate)
        for i in range(s, n):
            t = (i - s) / rate
            e = min(1.0, t / 0.002) * math.exp(-t / 0.045)
            if t > 0.01 and e < 1e-4:
                break
            m = math.sin(TAU * f * 2 * t) * 1.2 * math.exp(-t / 0.03)
            x[i] += 0.6 * e * math.sin(TAU * f * t + m)
    dry = list(x)
    for k, g in ((1, 0.35), (2, 0.16), (3, 0.07)):
        add_into(x, dry, g, int(0.095 * k * rate))
    return normalise(x, 0.75)


# ---- the jingle -----------------------------------------------------------------

NOTE = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}


def freq(name):
    sharp = 1 if '#' in name else 0
    octave = int(name[-1])
    midi = 12 * (octave + 1) + NOTE[name[0]] + sharp
    return 440.0 * 2 ** ((midi - 69) / 12)


MELODY = [
    ('E5', .5), ('E5', .5), ('A5', 1), ('G5', .5), ('E5', .5), ('D5', .5), ('C5', .5),
    ('D5', .5), ('E5', .5), ('C5', .5), ('A4', .5), ('B4', 1), ('G#4', 1),
    ('A4', .5), ('C5', .5), ('E5', .5), ('A5', .5), ('G5', .5), ('F5', .5), ('E5', .5), ('D5', .5),
    ('C5', .5), ('B4', .5), ('G#4', .5), ('B4', .5), ('A4', 2),
]
BASS = [('A2', 1), ('A2', 1), ('A2', 1), ('A2', 1), ('F2', 1), ('F2', 1), ('E2', 1), ('E2', 1),
        ('A2', 1), ('A2', 1), ('D3', 1), ('D3', 1), ('E2', 1), ('E2', 1), ('A2', 2)]


def jingle(rate, n):
    beat = n / rate / 16.0
    x = zeros(n)
    t0 = 0.0
    for name, beats in MELODY:
        f = freq(name)
        s = int(t0 * rate)
        length = int(beats * beat * rate)
        last = name == 'A4' and beats == 2
        for i in range(length if not last else n - s):
            j = s + i
            if j >= n:
                break
            t = i / rate
            vib = 1 + 0.006 * math.sin(TAU * 5.5 * t) * min(1.0, t / 0.15)
            ph = (f * vib * t) % 1.0
            sq = 1.0 if ph < 0.3 else -1.0                 # narrow pulse: a reedy lead
            tri = 4 * abs(ph - 0.5) - 1
            e = min(1.0, t / 0.006) * (0.75 + 0.25 * math.exp(-t / 0.08))
            if not last:
                e *= min(1.0, (length - i) / (0.02 * rate))
            else:
                e *= math.exp(-t / 0.6)
            x[j] += 0.22 * e * (0.55 * sq + 0.45 * tri)
        t0 += beats * beat
    t0 = 0.0
    for name, beats in BASS:
        f = freq(name)
        s = int(t0 * rate)
        length = int(beats * beat * rate)
        last = beats == 2
        for i in range(length if not last else n - s):
            j = s + i
            if j >= n:
                break
            t = i / rate
            ph = (f * t) % 1.0
            tri = 4 * abs(ph - 0.5) - 1
            e = min(1.0, t / 0.004) * math.exp(-t / (0.25 if not last else 0.8))
            x[j] += 0.3 * e * tri
        t0 += beats * beat
    # drums: kick on 1 and 3, snare on 2 and 4, a tick on the off-beats
    snare_noise = noise(n, 81)
    for b in range(16):
        s = int(b * beat * rate)
        if b == 15:
            continue
        if b % 2 == 0:
            ph = 0.0
            for i in range(int(0.15 * rate)):
                t = i / rate
                ph += TAU * (50 + 90 * math.exp(-t / 0.03)) / rate
                if s + i < n:
                    x[s + i] += 0.45 * math.sin(ph) * math.exp(-t / 0.07)
        else:
            for i in range(int(0.12 * rate)):
                t = i / rate
                if s + i < n:
                    x[s + i] += 0.22 * snare_noise[s + i] * math.exp(-t / 0.04)
        h = s + int(0.5 * beat * rate)
        for i in range(int(0.03 * rate)):
            if h + i < n:
                x[h + i] += 0.06 * snare_noise[(h + i * 7) % n] * math.exp(-i / rate / 0.008)
    x = soft_clip(normalise(x), 1.2)
    return fade_out(normalise(x, 0.9), rate, 0.2)
