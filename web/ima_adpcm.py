#!/usr/bin/env python3
"""Re-encodes 16-bit PCM WAV files as IMA ADPCM WAV (a quarter of the size), which SDL's WAV
reader decodes itself: the browser version downloads these instead of the PCM originals.
A fact chunk gives the exact sample count (the last block is cut short).
  ima_adpcm.py FOLDER    re-encodes every .wav file in FOLDER in place"""
import pathlib
import struct
import sys

STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55,
         60, 66, 73, 80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337,
         371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552,
         1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894,
         6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350,
         22385, 24623, 27086, 29794, 32767]
INDEX_CHANGE = [-1, -1, -1, -1, 2, 4, 6, 8]
BLOCK_ALIGN = 1024  # bytes a block, one channel
SAMPLES_PER_BLOCK = (BLOCK_ALIGN - 4) * 2 + 1


def read_pcm(path):
    data = pathlib.Path(path).read_bytes()
    if data[:4] != b'RIFF' or data[8:12] != b'WAVE':
        sys.exit(f'{path}: not a WAV file')
    at, fmt, samples = 12, None, None
    while at + 8 <= len(data):
        kind, size = data[at:at + 4], struct.unpack_from('<I', data, at + 4)[0]
        body = data[at + 8:at + 8 + size]
        if kind == b'fmt ':
            fmt = struct.unpack_from('<HHIIHH', body)
        elif kind == b'data':
            samples = body
        at += 8 + size + (size & 1)
    if not fmt or samples is None or fmt[0] != 1 or fmt[1] != 1 or fmt[5] != 16:
        sys.exit(f'{path}: only 16-bit mono PCM is re-encoded')
    return fmt[2], struct.unpack(f'<{len(samples) // 2}h', samples[:len(samples) // 2 * 2])


def encode_block(samples, index):
    """One block: the first sample whole, then a nibble for each further sample."""
    predicted = samples[0]
    out = bytearray(struct.pack('<hBB', predicted, index, 0))
    nibbles = []
    for sample in samples[1:]:
        step = STEPS[index]
        diff = sample - predicted
        nibble = 8 if diff < 0 else 0
        diff = abs(diff)
        delta = step >> 3
        for bit, part in ((4, step), (2, step >> 1), (1, step >> 2)):
            if diff >= part:
                nibble |= bit
                diff -= part
                delta += part
        predicted = max(-32768, min(32767, predicted - delta if nibble & 8 else predicted + delta))
        index = max(0, min(88, index + INDEX_CHANGE[nibble & 7]))
        nibbles.append(nibble)
    if len(nibbles) % 2:
        nibbles.append(0)
    out += bytes(nibbles[i] | nibbles[i + 1] << 4 for i in range(0, len(nibbles), 2))
    return out, index


def main(source, target):
    rate, samples = read_pcm(source)
    data, index = bytearray(), 0
    for begin in range(0, len(samples), SAMPLES_PER_BLOCK):
        block, index = encode_block(samples[begin:begin + SAMPLES_PER_BLOCK], index)
        data += block
    fmt = struct.pack('<HHIIHHHH', 0x11, 1, rate, rate * BLOCK_ALIGN // SAMPLES_PER_BLOCK,
                      BLOCK_ALIGN, 4, 2, SAMPLES_PER_BLOCK)
    fact = struct.pack('<I', len(samples))
    chunks = (b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'fact' + struct.pack('<I', 4) + fact +
              b'data' + struct.pack('<I', len(data)) + bytes(data) + (b'\0' if len(data) & 1 else b''))
    with open(target, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', 4 + len(chunks)) + b'WAVE' + chunks)


if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for wav in sorted(pathlib.Path(sys.argv[1]).glob('*.wav')):
        main(wav, wav)
