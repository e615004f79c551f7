#!/usr/bin/env python3
"""Writes start_click.wav: the heat-start click, 8-bit PCM mono at 11,025 samples per second,
about 0.17 s long: a short 1.6 kHz burst with a fast exponential decay, so it is heard over
a noisy track without being mistaken for a start gun."""
import math
import struct
import sys

RATE = 11025
SAMPLES = 1875  # 0.17 s


def samples():
    for n in range(SAMPLES):
        t = n / RATE
        envelope = math.exp(-t * 40.0)
        value = envelope * (0.8 * math.sin(2 * math.pi * 1600 * t) + 0.2 * math.sin(2 * math.pi * 400 * t))
        yield max(0, min(255, int(round(128 + 127 * value))))


def main(path):
    data = bytes(samples())
    fmt = struct.pack('<HHIIHH', 1, 1, RATE, RATE, 1, 8)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(data)) + data
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', len(body)) + body)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'start_click.wav')
