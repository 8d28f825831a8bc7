#!/usr/bin/env bash
# Synthesises Quillmere's sound effects with sox and encodes them as MP3 with lame into
# resources/sounds/:
#   click, click_quick   the card snap of a move and a lighter, shorter variant
#   shuffle              a riffle of the deck while the cards are gathered for a deal
#   score1 ... score10   a mallet chime per foundation move, rising step by step through a
#                        C major scale (C5 up to E6), so a run of foundation moves climbs
#   collection_win       a C major arpeggio that rings into a chord when the game is won
#   error                a soft, low two-note "no" for a card that cannot move
# Every sound starts and ends with a short fade (no clicks) and is normalised to its own peak
# level below full scale, so the set sits well together at full volume. Output is repeatable:
# sox runs in repeatable mode and the riffle uses a fixed seed.
#
# Usage: tools/sounds/make_sounds.sh          generate, then measure
#        tools/sounds/make_sounds.sh --check  only measure the committed files
# The measurement decodes each MP3 and prints its duration, its peak and the level of its first
# and last sample; it fails when a file clips or starts or ends with a jump.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
OUT="$ROOT/resources/sounds"
RATE=44100
NAMES=(click click_quick shuffle collection_win error
       score1 score2 score3 score4 score5 score6 score7 score8 score9 score10)

"$ROOT/scripts/setup.sh" sox lame

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

SOX=(sox -R -q)

# A mono floating-point file from sox's synth: name, length, then synth arguments.
synth() {
    local out="$1" length="$2"
    shift 2
    "${SOX[@]}" -n -r "$RATE" -c 1 -e floating-point -b 32 "$WORK/$out.wav" synth "$length" "$@"
}

# One partial of a struck tone: a sine whose level falls exponentially (about 100 dB over
# decay seconds), cut at length seconds with a short fade-out.
partial() {
    local out="$1" freq="$2" level="$3" decay="$4" length="$5"
    local cut=()
    if awk -v d="$decay" -v l="$length" 'BEGIN{exit !(d > l)}'; then
        cut=(trim 0 "$length")
    fi
    "${SOX[@]}" -n -r "$RATE" -c 1 -e floating-point -b 32 "$WORK/$out.wav" \
        synth "$(awk -v d="$decay" -v l="$length" 'BEGIN{print (d > l ? d : l)}')" \
        sine "$freq" vol "$level" fade q 0.003 fade l 0 "$decay" "$decay" "${cut[@]}" \
        fade q 0 -0 0.06
}

# A mallet chime: the fundamental rings, the octave and the twelfth die away sooner and a
# brief inharmonic strike gives the attack. Arguments: output name, frequency, length, level.
chime() {
    local out="$1" f="$2" length="$3" level="${4:-0.25}"
    partial "$out.p1" "$f" "$level" 1.5 "$length"
    partial "$out.p2" "$(awk -v f="$f" 'BEGIN{print f*2}')" "$(awk -v v="$level" 'BEGIN{print v*0.30}')" 0.7 "$length"
    partial "$out.p3" "$(awk -v f="$f" 'BEGIN{print f*3}')" "$(awk -v v="$level" 'BEGIN{print v*0.10}')" 0.35 "$length"
    partial "$out.p4" "$(awk -v f="$f" 'BEGIN{print f*4.2}')" "$(awk -v v="$level" 'BEGIN{print v*0.06}')" 0.06 "$length"
    "${SOX[@]}" -m -v 1 "$WORK/$out.p1.wav" -v 1 "$WORK/$out.p2.wav" \
        -v 1 "$WORK/$out.p3.wav" -v 1 "$WORK/$out.p4.wav" "$WORK/$out.wav"
}

# Mixes the given files, each delayed by its start time: output, then pairs of file and start.
mix_at() {
    local out="$1"
    shift
    local inputs=()
    while [ $# -gt 0 ]; do
        "${SOX[@]}" "$WORK/$1.wav" "$WORK/$1.at.wav" pad "$2"
        inputs+=(-v 1 "$WORK/$1.at.wav")
        shift 2
    done
    if [ ${#inputs[@]} -eq 2 ]; then
        cp "${inputs[1]}" "$WORK/$out.wav"
    else
        "${SOX[@]}" -m "${inputs[@]}" "$WORK/$out.wav"
    fi
}

# Closes both ends with fades, normalises to a peak in dBFS and encodes a 16-bit MP3.
finish() {
    local name="$1" peak="$2" tail="$3"
    "${SOX[@]}" "$WORK/$name.wav" -b 16 -e signed-integer "$WORK/$name.final.wav" \
        fade q 0.002 -0 "$tail" gain -n "$peak"
    lame --quiet --noreplaygain -m m -b 128 "$WORK/$name.final.wav" "$OUT/$name.mp3"
}

make_click() {
    # A bright snap of filtered noise over a short low knock.
    synth click.snap 0.05 pinknoise vol 0.25
    "${SOX[@]}" "$WORK/click.snap.wav" "$WORK/click.snap2.wav" \
        highpass 900 lowpass 7000 fade q 0.001 fade l 0 0.05 0.05
    partial click.knock 170 0.2 0.06 0.045
    mix_at click click.snap2 0 click.knock 0
    finish click -7 0.01
}

make_click_quick() {
    synth quick.snap 0.03 pinknoise vol 0.25
    "${SOX[@]}" "$WORK/quick.snap.wav" "$WORK/quick.snap2.wav" \
        highpass 1500 lowpass 8000 fade q 0.0008 fade l 0 0.03 0.03
    partial quick.knock 240 0.12 0.035 0.028
    mix_at click_quick quick.snap2 0 quick.knock 0
    finish click_quick -9 0.008
}

make_shuffle() {
    # A riffle: 34 card ticks whose spacing tightens as the halves interleave, with a soft
    # swish of brown noise swelling under them. Tick lengths, levels and tones vary a little,
    # drawn from a fixed seed.
    local pairs=() i len gain hp start
    while read -r i len gain hp start; do
        synth "tick$i.n" "$len" whitenoise vol "$gain"
        "${SOX[@]}" "$WORK/tick$i.n.wav" "$WORK/tick$i.wav" \
            highpass "$hp" lowpass 6500 fade q 0.0008 fade l 0 -0 "$(awk -v l="$len" 'BEGIN{print l - 0.0005}')"
        pairs+=("tick$i" "$start")
    done < <(awk 'BEGIN {
        srand(1729); t = 0.02
        for (i = 0; i < 34; i++) {
            s = sin(3.14159 * (i + 1) / 35)
            printf "%d %.4f %.3f %d %.4f\n", i, 0.010 + int(rand() * 7) / 1000,
                0.2 * (0.45 + 0.55 * s) * (0.7 + rand() * 0.3), 1400 + int(rand() * 900), t
            t += 0.026 - 0.011 * i / 33 + int(rand() * 5) / 1000
        }
    }')
    synth swish.n 0.75 brownnoise vol 0.08
    "${SOX[@]}" "$WORK/swish.n.wav" "$WORK/swish.wav" highpass 300 lowpass 3000 fade h 0.3 0.75 0.35
    mix_at shuffle.mix "${pairs[@]}" swish 0
    "${SOX[@]}" "$WORK/shuffle.mix.wav" "$WORK/shuffle.wav" pad 0 0.1 reverb 15 50 40 100 0 0
    finish shuffle -6 0.08
}

# The C major scale from C5 upwards, one step per consecutive foundation move.
SCALE=(523.25 587.33 659.26 698.46 783.99 880.00 987.77 1046.50 1174.66 1318.51)

make_scores() {
    local n
    for n in $(seq 1 10); do
        chime "note$n" "${SCALE[$((n - 1))]}" 0.55
        "${SOX[@]}" "$WORK/note$n.wav" "$WORK/score$n.wav" pad 0 0.05 reverb 20 50 50 100 0 0
        finish "score$n" -4 0.08
    done
}

make_collection_win() {
    # C5 E5 G5 C6 struck in quick succession, then E6 and G6 join softly as the chord rings.
    chime win.c5 523.25 1.3 0.12
    chime win.e5 659.26 1.22 0.12
    chime win.g5 783.99 1.14 0.12
    chime win.c6 1046.50 1.06 0.12
    chime win.e6 1318.51 0.9 0.05
    chime win.g6 1567.98 0.9 0.04
    mix_at win.mix win.c5 0 win.e5 0.08 win.g5 0.16 win.c6 0.24 win.e6 0.36 win.g6 0.36
    "${SOX[@]}" "$WORK/win.mix.wav" "$WORK/collection_win.wav" pad 0 0.3 reverb 35 50 70 100 0 0
    finish collection_win -2 0.25
}

make_error() {
    # Two muted low notes, G4 falling to E4: a gentle "no", rounded off by a low-pass filter.
    local tone
    for tone in "hi 392" "lo 329.63"; do
        set -- $tone
        synth "err.$1.raw" 0.4 triangle "$2" vol 0.25
        "${SOX[@]}" "$WORK/err.$1.raw.wav" "$WORK/err.$1.wav" \
            lowpass 1100 lowpass 1100 fade q 0.006 fade l 0 0.4 0.4 trim 0 0.14 fade q 0 0.14 0.04
    done
    mix_at error err.hi 0 err.lo 0.12
    finish error -5 0.03
}

# Decodes each file and prints its duration, peak and edge levels; fails on clipping or
# abrupt edges.
measure() {
    local bad=0 name
    printf '%-18s %8s %10s %8s %8s\n' file seconds "peak dBFS" first last
    for name in "${NAMES[@]}"; do
        local mp3="$OUT/$name.mp3" wav="$WORK/check.$name.wav"
        if [ ! -s "$mp3" ]; then
            echo "$name.mp3: missing" >&2
            bad=1
            continue
        fi
        lame --quiet --decode "$mp3" "$wav"
        local seconds peak head tail
        seconds=$(soxi -D "$wav")
        peak=$(sox "$wav" -n stat 2>&1 | awk '/Maximum amplitude/{a=$3} /Minimum amplitude/{b=-$3} END{print (a > b ? a : b)}')
        head=$(sox "$wav" -n trim 0 1s stat 2>&1 | awk '/Maximum amplitude/{a=$3} /Minimum amplitude/{b=-$3} END{print (a > b ? a : b)}')
        tail=$(sox "$wav" -n trim -1s stat 2>&1 | awk '/Maximum amplitude/{a=$3} /Minimum amplitude/{b=-$3} END{print (a > b ? a : b)}')
        awk -v n="$name" -v s="$seconds" -v p="$peak" -v h="$head" -v t="$tail" 'BEGIN{
            printf "%-18s %8.3f %10.2f %8.4f %8.4f\n", n ".mp3", s, 20 * log(p) / log(10), h, t }'
        if ! awk -v p="$peak" -v h="$head" -v t="$tail" 'BEGIN{exit !(p < 0.98 && h < 0.01 && t < 0.01)}'; then
            echo "$name.mp3: clips or has an abrupt edge" >&2
            bad=1
        fi
    done
    return $bad
}

if [ "${1:-}" != "--check" ]; then
    mkdir -p "$OUT"
    make_click
    make_click_quick
    make_shuffle
    make_scores
    make_collection_win
    make_error
fi
measure
