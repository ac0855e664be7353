#!/usr/bin/env python3
"""Checks the renders of the PLINTH Ardour end-to-end session (standard library only).

    check_renders.py RENDER_DIR [--reported-latency N] [--names first reloaded fresh] [--dry dry]

Each render is 16 beats at 128 BPM / 48 kHz (one beat = 22500 samples), 32-bit float
WAV with three channels:
  1 = "Sync" track: 1 kHz tone at 0.5 through the PLINTH LV2 in Sync mode, 1/4 division,
      depth 6 dB for beats 0..7 and 24 dB from beat 8 on (automation);
  2 = "KickDuck" track: the same tone through the PLINTH LV2 in Kick mode (Follow), keyed
      by irregular kicks at 7000 + 19000 n + 2300 (n mod 3) samples, depth 24 dB;
  3 = "KickVST3" track: the same as 2 through the PLINTH VST3, keyed by the same kicks.
The "dry" render is the same session with every PLINTH deactivated: three untouched tones.

The gain is read from the tone with the three-sample energy operator: for
y[n] = A sin(w n + p), A^2 = (y[n]^2 - y[n-1] y[n+1]) / sin(w)^2, exact for a steady tone
and accurate to a few samples where the gain moves.
"""
import argparse
import array
import math
import os
import statistics
import struct
import sys

RATE = 48000
BEAT = 22500
BEATS = 16
LENGTH = BEATS * BEAT
TONE_HZ = 1000.0
TONE_AMP = 0.5
W = 2.0 * math.pi * TONE_HZ / RATE
ONE_MS = RATE // 1000                 # 48 samples
DIP_DB = -0.5                          # a dip starts where the gain falls below this
MERGE_GAP = 200                        # dip pieces closer than this are one dip
AUTOMATION_BEAT = 8                    # depth changes from 6 dB to 24 dB at this beat
CHANNELS = 3
CHANNEL_NAMES = ("sync (LV2)", "kick (LV2)", "kick (VST3)")


def kick_onsets():
    out, n = [], 0
    while True:
        o = 7000 + 19000 * n + 2300 * (n % 3)
        if o >= LENGTH:
            return out
        out.append(o)
        n += 1


def read_wav(path):
    with open(path, "rb") as f:
        d = f.read()
    if d[:4] != b"RIFF" or d[8:12] != b"WAVE":
        raise ValueError(f"{path}: not a RIFF/WAVE file")
    pos, fmt, data = 12, None, None
    while pos + 8 <= len(d):
        cid = d[pos:pos + 4]
        size = struct.unpack("<I", d[pos + 4:pos + 8])[0]
        body = d[pos + 8:pos + 8 + size]
        if cid == b"fmt ":
            fmt = struct.unpack("<HHIIHH", body[:16])
        elif cid == b"data":
            data = body
        pos += 8 + size + (size & 1)
    if fmt is None or data is None:
        raise ValueError(f"{path}: no fmt or data chunk")
    tag, channels, rate, _, _, bits = fmt
    if tag not in (3, 0xFFFE) or bits != 32 or channels != CHANNELS or rate != RATE:
        raise ValueError(f"{path}: expected 32-bit float, {CHANNELS} channels at {RATE} Hz, got tag={tag} "
                         f"bits={bits} channels={channels} rate={rate}")
    frame = 4 * CHANNELS
    a = array.array("f")
    a.frombytes(data[:len(data) - len(data) % frame])
    if sys.byteorder != "little":
        a.byteswap()
    return [a[c::CHANNELS] for c in range(CHANNELS)]


def envelope(x):
    s = math.sin(W)
    env = [0.0] * len(x)
    for n in range(1, len(x) - 1):
        v = x[n] * x[n] - x[n - 1] * x[n + 1]
        env[n] = math.sqrt(v) / s if v > 0 else 0.0
    env[0], env[-1] = env[1], env[-2]
    return env


def db(g):
    return 20.0 * math.log10(max(g, 1e-9))


def find_dips(env):
    """(onset, end, min_gain_db) of every stretch where the gain is below DIP_DB."""
    lim = TONE_AMP * 10 ** (DIP_DB / 20)
    pieces, start = [], None
    for n, v in enumerate(env):
        if v < lim and start is None:
            start = n
        elif v >= lim and start is not None:
            pieces.append([start, n])
            start = None
    if start is not None:
        pieces.append([start, len(env)])
    dips = []
    for p in pieces:
        if dips and p[0] - dips[-1][1] < MERGE_GAP:
            dips[-1][1] = p[1]
        else:
            dips.append(p)
    return [(a, b, db(min(env[a:b]) / TONE_AMP)) for a, b in dips]


def tone_offset(x, ranges):
    """Timeline offset (samples) of the tone: fits A sin(w n + p) over the given ranges."""
    sc = ss = 0.0
    for a, b in ranges:
        for n in range(a, b):
            sc += x[n] * math.cos(W * n)
            ss += x[n] * math.sin(W * n)
    phase = math.atan2(sc, ss)
    return phase / W


class Checker:
    def __init__(self):
        self.failures = 0

    def check(self, ok, what):
        print(("  ok    " if ok else "  FAIL  ") + what)
        if not ok:
            self.failures += 1
        return ok


def check_render(ck, name, channels, reported_latency):
    print(f"[{name}]")
    sync = channels[0]
    if not ck.check(len(sync) == LENGTH, f"length {len(sync)} samples (expected {LENGTH})"):
        return
    # the tone must be locked to the timeline (generator and export agree on sample 0)
    quiet = [(b * BEAT + int(0.80 * BEAT), b * BEAT + int(0.98 * BEAT)) for b in range(BEATS)]
    for label, x in zip(CHANNEL_NAMES, channels):
        off = tone_offset(x, quiet[:4] if x is sync else [(0, 6000)])
        ck.check(abs(off) < 0.5, f"{label}: tone offset from the timeline {off:+.3f} samples")

    # ---- Sync (channel 1) ---------------------------------------------------------------
    env = envelope(sync)
    dips = find_dips(env)
    onsets = [d[0] for d in dips]
    print("  sync dip onsets (sample, offset from beat):",
          ", ".join(f"{o}({o - round(o / BEAT) * BEAT:+d})" for o in onsets))
    if ck.check(len(dips) == BEATS, f"sync: {len(dips)} dips for {BEATS} beats"):
        offs = [d[0] - b * BEAT for b, d in enumerate(dips)]
        latency = statistics.median(offs)
        spread = max(abs(o - latency) for o in offs)
        print(f"  sync: onset offset from the 128 BPM grid: median {latency:+.1f} samples "
              f"({latency / RATE * 1000:+.3f} ms), min {min(offs):+d}, max {max(offs):+d}; "
              f"plug-in reports latency {reported_latency}")
        ck.check(spread <= ONE_MS,
                 f"sync: every onset within 1 ms of grid + constant offset (worst {spread:.1f} samples)")
        ck.check(-ONE_MS <= latency <= reported_latency + ONE_MS,
                 f"sync: constant offset {latency:+.1f} samples within [-1 ms, reported latency + 1 ms]")
        periods = [b[0] - a[0] for a, b in zip(dips, dips[1:])]
        ck.check(all(abs(p - BEAT) <= ONE_MS for p in periods),
                 f"sync: dip period {min(periods)}..{max(periods)} samples (beat = {BEAT})")
        ends = [d[1] - b * BEAT for b, d in enumerate(dips)]
        ck.check(all(e <= 0.75 * BEAT for e in ends),
                 f"sync: gain back within 0.5 dB of unity by {max(ends) / BEAT * 100:.1f} % of the beat")
        early = [d[2] for d in dips[:AUTOMATION_BEAT]]
        late = [d[2] for d in dips[AUTOMATION_BEAT:]]
        print(f"  sync: dip depth beats 0-7 {min(early):.2f}..{max(early):.2f} dB, "
              f"beats 8-15 {min(late):.2f}..{max(late):.2f} dB")
        ck.check(all(abs(v + 6) <= 1.0 for v in early), "sync: automation: depth -6 dB +-1 before beat 8")
        ck.check(all(abs(v + 24) <= 1.0 for v in late), "sync: automation: depth -24 dB +-1 from beat 8")

    # ---- Kick Follow (channels 2 and 3) ----------------------------------------------
    for label, x in zip(CHANNEL_NAMES[1:], channels[1:]):
        check_kick_channel(ck, label, x, reported_latency)


def check_kick_channel(ck, label, x, reported_latency):
    env = envelope(x)
    dips = find_dips(env)
    kicks = kick_onsets()
    print(f"  {label} dip onsets (sample, offset from kick):",
          ", ".join(f"{d[0]}({d[0] - k:+d})" for d, k in zip(dips, kicks)))
    if ck.check(len(dips) == len(kicks), f"{label}: {len(dips)} dips for {len(kicks)} kicks"):
        offs = [d[0] - k for d, k in zip(dips, kicks)]
        print(f"  {label}: onset after the kick: min {min(offs):+d}, max {max(offs):+d} samples")
        ck.check(all(0 <= o <= reported_latency + ONE_MS for o in offs),
                 f"{label}: every dip starts within 1 ms after its kick (+ reported latency)")
        grid_hits = sum(1 for d in dips if abs(d[0] - round(d[0] / BEAT) * BEAT) <= ONE_MS)
        ck.check(grid_hits <= 2, f"{label}: dips follow the key, not the beat grid ({grid_hits} near a beat)")
        depths = [d[2] for d in dips]
        ck.check(all(abs(v + 24) <= 1.0 for v in depths),
                 f"{label}: depth {min(depths):.2f}..{max(depths):.2f} dB (expected -24 +-1)")


def check_dry(ck, name, channels):
    """Every PLINTH deactivated: each channel is the bare tone, no dip anywhere."""
    print(f"[{name}]")
    for label, x in zip(CHANNEL_NAMES, channels):
        if not ck.check(len(x) == LENGTH, f"{label}: length {len(x)} samples (expected {LENGTH})"):
            continue
        env = envelope(x)
        low, high = db(min(env) / TONE_AMP), db(max(env) / TONE_AMP)
        ck.check(not find_dips(env) and abs(high) <= 0.01,
                 f"{label}: no dip, gain {low:+.3f}..{high:+.3f} dB")


def compare_channels(ck, name, a, b, label_a, label_b, tolerance):
    diffs = [i for i in range(min(len(a), len(b))) if a[i] != b[i]]
    maxdiff = max((abs(a[i] - b[i]) for i in diffs), default=0.0)
    if not diffs and len(a) == len(b):
        ck.check(True, f"{name}: {label_b} is sample-identical to {label_a}")
        return
    print(f"  {name}: {label_b} vs {label_a}: {len(diffs)} differing samples, first at {diffs[0] if diffs else '-'}, "
          f"max |diff| {maxdiff:.3g}")
    ck.check(len(a) == len(b) and maxdiff <= tolerance, f"{name}: {label_b} equals {label_a} within {tolerance:g}")


def compare(ck, name_a, a, name_b, b, tolerance):
    for label, x, y in zip(CHANNEL_NAMES, a, b):
        compare_channels(ck, label, x, y, name_a, name_b, tolerance)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("render_dir")
    ap.add_argument("--names", nargs="+", default=["first", "reloaded", "fresh"])
    ap.add_argument("--dry", default=None, help="render with every PLINTH deactivated")
    ap.add_argument("--reported-latency", type=int, default=0)
    ap.add_argument("--tolerance", type=float, default=0.0,
                    help="largest allowed sample difference between renders (default: identical)")
    args = ap.parse_args()

    ck = Checker()
    renders = {}
    for name in args.names:
        path = os.path.join(args.render_dir, name + ".wav")
        if not ck.check(os.path.isfile(path), f"render {path} exists"):
            continue
        try:
            channels = read_wav(path)
        except ValueError as e:
            ck.check(False, str(e))
            continue
        renders[name] = channels
        check_render(ck, name, channels, args.reported_latency)
    names = [n for n in args.names if n in renders]
    if names:
        print("[VST3 and LV2]")
        for name in names:
            lv2, vst3 = renders[name][1], renders[name][2]
            compare_channels(ck, name, lv2, vst3, CHANNEL_NAMES[1], CHANNEL_NAMES[2], args.tolerance)
    if len(names) > 1:
        print("[reload]")
        for other in names[1:]:
            compare(ck, names[0], renders[names[0]], other, renders[other], args.tolerance)
    if args.dry:
        path = os.path.join(args.render_dir, args.dry + ".wav")
        if ck.check(os.path.isfile(path), f"render {path} exists"):
            try:
                check_dry(ck, args.dry, read_wav(path))
            except ValueError as e:
                ck.check(False, str(e))
    print(f"{'PASS' if ck.failures == 0 else 'FAIL'}: {ck.failures} failed check(s)")
    return 0 if ck.failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
