#!/usr/bin/env python3
"""Makes small damaged, strange and special media files for the engine tests
and the engine fuzzer's seeds: ffmpeg makes a sound file or a clip, and a few
bytes of it are then changed, cut or copied the way damaged files out in the
world are.

    make_damaged_media.py [--plain] OUTPUT_FOLDER

--plain adds a few short undamaged clips in common containers (seeds for the
engine fuzzer). Environment: FFMPEG (the ffmpeg command, default "ffmpeg").
Every file is made anew on each run; nothing else in the folder is touched.
"""

import math
import os
import struct
import subprocess
import sys

FFMPEG = os.environ.get("FFMPEG", "ffmpeg")
# No dates, version strings or random ids: the same bytes every run.
EXACT = ["-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact", "-map_metadata", "-1"]
PICTURE = ["-f", "lavfi", "-i", "testsrc2=size=96x64:rate=25"]
TONE = ["-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100"]


def ffmpeg(out, *args):
    subprocess.run([FFMPEG, "-nostdin", "-v", "error", "-y", *args, *EXACT, out], check=True)


def read(path):
    with open(path, "rb") as f:
        return bytearray(f.read())


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def find(data, tag, start=0):
    at = data.find(tag, start)
    if at < 0:
        raise SystemExit(f"no {tag!r} in the file ffmpeg made")
    return at


def wav_with_rate(folder, name, rate):
    """64 KB of 16-bit stereo whose header claims `rate` frames a second."""
    path = os.path.join(folder, name)
    ffmpeg(path, *TONE, "-t", "0.37", "-ac", "2", "-c:a", "pcm_s16le")
    data = read(path)
    fmt = find(data, b"fmt ") + 8
    struct.pack_into("<II", data, fmt + 4, rate, rate * 4)  # frames and bytes a second
    write(path, data)


def short_wav(folder):
    ffmpeg(os.path.join(folder, "sound-12ms.wav"), *TONE, "-t", "0.012", "-ac", "2", "-c:a", "pcm_s16le")


def clip_with_1ms_sound(folder):
    ffmpeg(os.path.join(folder, "sound-1ms.mp4"), *PICTURE, "-f", "lavfi", "-t", "0.001", "-i",
           "sine=frequency=440:sample_rate=44100", "-t", "2", "-c:v", "mpeg4", "-g", "25", "-c:a", "aac")


def ebml_number(data, at, keep_marker=False):
    """An EBML variable-length number (an element's id or size) at data[at]: its value and length."""
    length = 8 - data[at].bit_length() + 1
    raw = int.from_bytes(data[at:at + length], "big")
    return (raw if keep_marker else raw & ((1 << (7 * length)) - 1)), length


def webm_whose_sound_cannot_be_decoded(folder):
    """Every packet of the sound has its first bytes damaged: the sound's
    decoder opens, but nothing of it decodes. The picture is whole."""
    path = os.path.join(folder, "sound-undecodable.webm")
    ffmpeg(path, *PICTURE, *TONE, "-t", "2", "-c:v", "vp8", "-g", "25", "-b:v", "200k", "-c:a", "libvorbis",
           "-ac", "1")
    data = read(path)
    damaged = 0

    def walk(start, end):
        nonlocal damaged
        at = start
        while at < end:
            ident, id_length = ebml_number(data, at, keep_marker=True)
            size, size_length = ebml_number(data, at + id_length)
            body = at + id_length + size_length
            unknown = size == (1 << (7 * size_length)) - 1
            if ident in (0x18538067, 0x1F43B675, 0xA0):  # Segment, Cluster, BlockGroup
                walk(body, len(data) if unknown else body + size)
            elif ident in (0xA3, 0xA1):  # SimpleBlock, Block
                track, track_length = ebml_number(data, body)
                if track == 2:  # the sound; the frame follows a 16-bit time and a flag byte
                    data[body + track_length + 3] ^= 0xFF
                    damaged += 1
            at = body + size

    walk(0, len(data))
    if damaged == 0:
        raise SystemExit("no sound blocks in the file ffmpeg made")
    write(path, data)


def video_only(folder):
    """Plain files without sound whose last picture begins at their stated
    duration (a program stream's duration ends where its last picture
    starts)."""
    mpeg = ["-f", "lavfi", "-i", "testsrc2=size=96x64:rate=30", "-t", "1", "-an"]
    ffmpeg(os.path.join(folder, "video-only-mpeg1.mpg"), *mpeg, "-c:v", "mpeg1video", "-f", "mpeg")
    ffmpeg(os.path.join(folder, "video-only-mpeg2.mpg"), *mpeg, "-c:v", "mpeg2video", "-f", "vob")
    ffmpeg(os.path.join(folder, "video-only.nut"), *PICTURE, "-t", "2", "-an", "-c:v", "mpeg4")


def avi_with_a_chunk_again(folder):
    """The last picture's chunk comes four times; the index names it once, so
    three pictures lie past the stated duration."""
    path = os.path.join(folder, "chunk-repeated.avi")
    ffmpeg(path, *PICTURE, "-t", "2", "-an", "-c:v", "mpeg4", "-g", "25")
    data = read(path)
    index = find(data, b"idx1")
    last = data.rfind(b"00dc", 0, index)
    size = struct.unpack_from("<I", data, last + 4)[0]
    chunk = data[last:last + 8 + size + (size & 1)] * 3
    data[last:last] = chunk
    riff = struct.unpack_from("<I", data, 4)[0]
    struct.pack_into("<I", data, 4, riff + len(chunk))
    movi = data.rfind(b"LIST", 0, find(data, b"movi")) + 4
    struct.pack_into("<I", data, movi, struct.unpack_from("<I", data, movi)[0] + len(chunk))
    write(path, data)


def mp4_claiming_a_huge_duration(folder):
    """The movie header says the movie lasts 2^32 - 1 seconds."""
    path = os.path.join(folder, "huge-duration.mp4")
    ffmpeg(path, *PICTURE, *TONE, "-t", "2", "-c:v", "mpeg4", "-g", "25", "-c:a", "aac")
    data = read(path)
    mvhd = find(data, b"mvhd") + 4
    if data[mvhd] != 0:
        raise SystemExit("unexpected mvhd version")
    struct.pack_into(">II", data, mvhd + 12, 1, 0xFFFFFFFF)  # time scale 1, duration
    write(path, data)


def float_sound_with_nan_and_inf(folder):
    """Half a second of 32-bit float mono: a tone with NaN, infinite and huge samples in it."""
    rate = 44100
    samples = [0.5 * math.sin(2 * math.pi * 440 * i / rate) for i in range(rate // 2)]
    for i, bad in enumerate((math.nan, math.inf, -math.inf, 3.0e38, -math.nan)):
        for j in range(40):
            samples[2000 + 4000 * i + j] = bad
    body = b"".join(struct.pack("<f", sample) for sample in samples)
    fmt = struct.pack("<HHIIHH", 3, 1, rate, rate * 4, 4, 32)  # WAVE_FORMAT_IEEE_FLOAT
    wav = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(body)) + body
    write(os.path.join(folder, "float-nan-inf.wav"), b"RIFF" + struct.pack("<I", len(wav)) + wav)


def playlists(folder):
    """Lists of other files, named like a movie: a player must not go and open
    what they name."""
    other = os.path.abspath(os.path.join(folder, "named-by-a-playlist.mp4"))
    ffmpeg(other, *PICTURE, *TONE, "-t", "2", "-c:v", "mpeg4", "-c:a", "aac")
    write(os.path.join(folder, "playlist-hls.avi"),
          f"#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n{other}\n#EXT-X-ENDLIST\n".encode())
    # The concat list names its file relative to itself: an absolute name is refused as unsafe anyway.
    write(os.path.join(folder, "playlist-concat.avi"), b"ffconcat version 1.0\nfile 'named-by-a-playlist.mp4'\nduration 2\n")


def plain_clips(folder):
    short = [*PICTURE, *TONE, "-t", "0.5"]
    for name, codecs in (("plain.mp4", ["-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"]),
                         ("plain.avi", ["-c:v", "mpeg4", "-c:a", "libmp3lame"]),
                         ("plain.mpg", ["-c:v", "mpeg2video", "-c:a", "mp2", "-f", "mpeg"]),
                         ("plain.mkv", ["-c:v", "vp8", "-c:a", "libvorbis"]),
                         ("plain.flv", ["-c:v", "flv1", "-c:a", "libmp3lame"]),
                         ("plain.ts", ["-c:v", "mpeg2video", "-c:a", "mp2"]),
                         ("plain.wmv", ["-c:v", "wmv2", "-c:a", "wmav2"])):
        ffmpeg(os.path.join(folder, name), *short, *codecs)
    ffmpeg(os.path.join(folder, "plain.mp3"), *TONE, "-t", "0.5", "-c:a", "libmp3lame")
    ffmpeg(os.path.join(folder, "plain.wav"), *TONE, "-t", "0.2", "-c:a", "pcm_s16le")


def main():
    arguments = sys.argv[1:]
    plain = "--plain" in arguments
    folders = [a for a in arguments if a != "--plain"]
    if len(folders) != 1:
        raise SystemExit(__doc__)
    folder = folders[0]
    os.makedirs(folder, exist_ok=True)
    if plain:
        plain_clips(folder)
    wav_with_rate(folder, "rate-1hz.wav", 1)
    wav_with_rate(folder, "rate-3hz.wav", 3)
    short_wav(folder)
    clip_with_1ms_sound(folder)
    webm_whose_sound_cannot_be_decoded(folder)
    video_only(folder)
    avi_with_a_chunk_again(folder)
    mp4_claiming_a_huge_duration(folder)
    float_sound_with_nan_and_inf(folder)
    playlists(folder)


if __name__ == "__main__":
    main()
