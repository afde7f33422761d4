"""The ten wave sounds, synthesised (effects, jingle) or spoken by espeak-ng (voices).

Every sound is computed as floats in -1..1 at its own rate and stored as
8-bit unsigned mono PCM with exactly the length the game's sound table gives.
"""
import cmath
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


def fft(values, invert=False):
    """Iterative radix-2 FFT of a list of complex numbers (length a power of two)."""
    a = list(values)
    n = len(a)
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            a[i], a[j] = a[j], a[i]
    size = 2
    sign = 1 if invert else -1
    while size <= n:
        step = cmath.exp(sign * 2j * math.pi / size)
        half = size // 2
        twiddles = [1 + 0j]
        for _ in range(half - 1):
            twiddles.append(twiddles[-1] * step)
        for start in range(0, n, size):
            for k in range(half):
                u = a[start + k]
                v = a[start + k + half] * twiddles[k]
                a[start + k] = u + v
                a[start + k + half] = u - v
        size *= 2
    if invert:
        a = [v / n for v in a]
    return a


def convolve(xs, kernel, n):
    """The first n samples of xs convolved with kernel."""
    size = 1
    while size < len(xs) + len(kernel):
        size *= 2
    fa = fft([complex(v) for v in xs] + [0j] * (size - len(xs)))
    fb = fft([complex(v) for v in kernel] + [0j] * (size - len(kernel)))
    out = fft([p * q for p, q in zip(fa, fb)], invert=True)
    return [v.real for v in out[:n]] + [0.0] * max(0, n - size)


def room_response(rate, length, early, tail_gain, tail_start, rt60, dark, seed):
    """A synthetic room: the direct path, discrete early reflections (delay,
    gain), each a little duller than the last, and a diffuse noise tail that
    decays by 60 dB in rt60 seconds and is low-passed at `dark` Hz."""
    n = int(length * rate)
    ir = zeros(n)
    ir[0] = 1.0
    rng = random.Random(seed)
    for delay, gain in early:
        k = int(delay * rate)
        # a reflection smeared over a few samples by the rough wall
        for d, w in ((0, 0.5), (1, 0.3), (2, 0.2)):
            if k + d < n:
                ir[k + d] += gain * w * (1 if rng.random() < 0.7 else -1)
    tail = filt(noise(n, seed + 1), 'lp', rate, dark, passes=2)
    decay = math.log(1000.0) / rt60
    s = int(tail_start * rate)
    for i in range(s, n):
        t = (i - s) / rate
        swell = min(1.0, t / 0.01)
        ir[i] += tail_gain * tail[i] * swell * math.exp(-decay * t)
    return ir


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
    """A blast heard from the shooter's place, built as recordings of one look.

    Recorded blasts show a vertical stripe across the whole spectrum in the
    first millisecond or two (the muzzle's pressure wave), then a low boom of
    the burning gas that decays over a tenth of a second, then the room:
    a few discrete reflections and a darker diffuse tail. So: a Friedlander
    pressure wave with a bright noise burst on it, a boom and a thump that
    swell a few milliseconds later, all through a synthetic room response.
    """
    x = zeros(n)
    at = int(0.0006 * rate)                      # past the fade-in of to_u8
    # The pressure wave: a positive spike and its longer negative phase.
    td = 0.0006
    for i in range(at, n):
        t = (i - at) / rate
        if t > 12 * td:
            break
        x[i] += 0.8 * (1 - t / td) * math.exp(-2.5 * t / td)
    # Its broadband edge: white noise, bright and short.
    nz = noise(n, 11)
    bright = filt(nz, 'hp', rate, 1100)
    edge = env_exp(n, rate, at / rate, 0.0002, 0.005)
    add_into(x, mul(bright, edge), 1.5)
    # The burning gas: low noise and a falling thump, swelling after the crack.
    boom = mul(filt(noise(n, 12), 'lp', rate, 360, passes=2), env_exp(n, rate, 0.004, 0.02, 0.07))
    add_into(x, boom, 0.95)
    ph = 0.0
    for i in range(n):
        t = i / rate - 0.0015
        if t < 0:
            continue
        ph += TAU * (48 + 70 * math.exp(-t / 0.035)) / rate
        x[i] += 0.24 * math.sin(ph) * math.exp(-t / 0.07) * min(1.0, t / 0.015)
    # Driven a little, as a microphone close to a blast is: the crack gets
    # denser without growing taller.
    x = soft_clip(normalise(x), 1.5)
    # The room: direct sound, early reflections off walls and floor, then a
    # diffuse tail that loses its highs as it fades.
    ir = room_response(rate, 0.45, [(0.011, 0.22), (0.019, 0.16), (0.031, 0.12), (0.047, 0.09)],
                       tail_gain=0.065, tail_start=0.018, rt60=0.5, dark=1900, seed=13)
    x = convolve(x, ir, n)
    x = normalise(x, 0.98)
    return fade_out(x, rate, 0.06)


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
    """The gun cocked: the slide pulled back to its stop, then run forward
    and locked. Each half is a short scrape of steel on steel ending in a
    metallic strike (a few inharmonic ringing modes over a dull body knock);
    the forward strike is the heavier one."""
    x = zeros(n)
    parts = (
        # scrape start, scrape length, strike, modes (freq, tau, gain), body Hz, gain, seed
        (0.003, 0.016, 0.020, [(1650, 0.011, 0.8), (3050, 0.008, 0.7), (4450, 0.005, 0.45)], 240, 0.8, 50),
        (0.062, 0.018, 0.082, [(1230, 0.016, 0.8), (2620, 0.011, 0.85), (3870, 0.007, 0.55),
                               (4900, 0.004, 0.3)], 165, 1.0, 60),
    )
    for start, length, strike, modes, body, gain, seed in parts:
        scrape = filt(noise(n, seed), 'bp', rate, 2900, 1.2)
        env = zeros(n)
        s0 = int(start * rate)
        for i in range(s0, min(n, s0 + int(length * rate))):
            u = (i - s0) / (length * rate)
            env[i] = math.sin(math.pi * u) ** 2 * (0.6 + 0.4 * u)
        add_into(x, mul(scrape, env), 0.45 * gain)
        add_into(x, resonant_click(n, rate, strike, modes, seed + 1, 0.6), gain)
        add_into(x, resonant_click(n, rate, strike, [(body, 0.012, 0.7)], seed + 2, 0.0), gain)
    return fade_out(normalise(x, 0.92), rate, 0.012)


def wander(n, rate, seed, every, smooth):
    """Slow random drift in -1..1: new targets every `every` seconds, glided
    towards with a time constant of `smooth` seconds."""
    rng = random.Random(seed)
    out = zeros(n)
    target = value = 0.0
    step = max(1, int(every * rate))
    k = 1 - math.exp(-1 / (smooth * rate))
    for i in range(n):
        if i % step == 0:
            target = rng.uniform(-1, 1)
        value += (target - value) * k
        out[i] = value
    return out


class Resonator:
    """A two-pole formant resonator with unit gain at its centre (as in
    cascade formant synthesis); frequency and bandwidth may change per sample."""

    def __init__(self, rate):
        self.rate = rate
        self.y1 = self.y2 = 0.0

    def step(self, x, freq, bw):
        r = math.exp(-math.pi * bw / self.rate)
        b = 2 * r * math.cos(TAU * freq / self.rate)
        c = -r * r
        y = (1 - b - c) * x + b * self.y1 + c * self.y2
        self.y2, self.y1 = self.y1, y
        return y


def scream(rate, n):
    """A man screaming as he is hit: a strained, rough 'aah' that breaks.

    A source-filter voice: a glottal pulse train whose pitch jumps up at the
    onset, wanders at random, cracks into a higher register twice and falls
    away at the end; every cycle gets its own length and strength (jitter and
    shimmer), and stretches of alternating strong and weak cycles give the
    harsh subharmonic roughness of a scream. Breath noise rides on each
    pulse. Four formant resonators move from an open 'aa' to a tighter 'ae'
    and back as the mouth changes.
    """
    rng = random.Random(71)
    dur = n / rate
    drift = wander(n, rate, 72, 0.06, 0.03)
    shape = wander(n, rate, 73, 0.25, 0.12)
    breath = filt(filt(noise(n, 74), 'hp', rate, 900), 'lp', rate, 4500)
    res = [Resonator(rate) for _ in range(4)]

    def pitch(t):
        if t < 0.07:                                    # the shriek leaps up
            return 300 + 420 * (t / 0.07) ** 0.7
        if t < 0.35:                                    # still rising
            return 720 + 80 * (t - 0.07) / 0.28
        if t < 1.05:
            return 800 - 120 * (t - 0.35) / 0.7
        return 680 - 340 * ((t - 1.05) / (dur - 1.05)) ** 1.4  # falling, running out of air

    def register(t):                                     # voice cracks upwards, briefly
        for a, b in ((0.38, 0.52), (0.86, 0.93)):
            if a <= t < b:
                return 1.32
        return 1.0

    def rough(t):                                        # period-doubled stretches
        if t < 0.09:
            return 0.55
        for a, b, d in ((0.22, 0.34, 0.35), (0.62, 0.8, 0.45), (1.15, 1.5, 0.5)):
            if a <= t < b:
                return d
        return 0.08

    x = zeros(n)
    phase = 0.0
    cycle = 0
    period_jit = 1.0
    amp_jit = 1.0
    for i in range(n):
        t = i / rate
        onset = t < 0.09
        f0 = pitch(t) * register(t) * (1 + 0.09 * drift[i]) * period_jit
        phase += f0 / rate
        if phase >= 1.0:
            phase -= 1.0
            cycle += 1
            # each cycle its own length and strength; the onset is ragged
            period_jit = 1 + rng.gauss(0, 0.05 if onset else 0.018)
            amp_jit = 1 + rng.gauss(0, 0.25 if onset else 0.1)
            if cycle % 2:
                amp_jit *= 1 - rough(t)
        # the glottal flow's derivative as a few harmonics, with little tilt
        # (a pressed, loud voice)
        src = 0.0
        k = 1
        while k * f0 < rate * 0.47 and k <= 14:
            src += math.sin(TAU * k * phase) / k ** 0.75
            k += 1
        src *= amp_jit
        # breath: noise, loudest while the folds are open
        open_ = 0.5 + 0.5 * math.cos(TAU * phase)
        src += breath[i] * (0.9 if onset else 0.35) * (0.4 + 0.6 * open_)
        # formants: open 'aa' (900, 1400, 2700, 3600) towards 'ae' (700, 1750, 2600, 3500)
        m = 0.5 + 0.5 * shape[i]
        fs = ((900 - 200 * m, 130), (1400 + 350 * m, 160), (2700 - 100 * m, 240), (3600 - 100 * m, 320))
        y = 0.0
        for (fc, bw), r, g in zip(fs, res, (1.0, 0.75, 0.45, 0.25)):
            y += g * r.step(src, fc, bw)
        if t < 0.03:
            a = t / 0.03
        elif t > dur - 0.3:
            a = max(0.0, (dur - t) / 0.3) ** 1.6
        else:
            a = 1.0 - 0.25 * (t - 0.03) / dur
        x[i] = a * y
    x = soft_clip(normalise(x), 1.4)
    return normalise(x, 0.95)


def blip(rate, n):
    """The menu's click: a bright plink that is over within 0.1 s, so quick
    changes and typing never pile up into a ringing; silence after that."""
    x = zeros(n)
    end = int(0.09 * rate)
    ph = 0.0
    for i in range(min(n, end)):
        t = i / rate
        f = 1760 * (1 + 0.04 * math.exp(-t / 0.004))     # a slight drop: a pluck, not a beep
        ph += TAU * f / rate
        e = min(1.0, t / 0.0015) * math.exp(-t / 0.016)
        v = e * math.sin(ph) + 0.35 * min(1.0, t / 0.0015) * math.exp(-t / 0.005) * math.sin(2.5 * ph)
        x[i] = v * min(1.0, (end - i) / (0.02 * rate))
    return normalise(x, 0.7)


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
