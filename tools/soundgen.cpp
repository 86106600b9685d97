// soundgen: turns the sound recipes of content/audio/*.txt into 16-bit mono WAV files.
//
//     soundgen --out build/audio content/audio/*.txt
//
// A recipe is lines of `command key=value ...`; '#' at the start of a word starts a comment.
//
//     rate 22050              samples per second (default 22050)
//     length 1.5              seconds; default: until the last voice has died away
//     peak 0.8                the loudest sample after mixing (0..1, default 0.8)
//     loop 0.05               a loop: the tail past `length` is cross-faded into the
//                             start over this many seconds, so the end meets the start
//     tempo 120               beats per minute, for `seq`
//
//     tone  <voice keys>      one sound
//     seq   <voice keys> : C4 E4 G4*2 . C5+E5 -      notes, one token a step
//
// Voice keys (all optional):
//     wave=sine|square|triangle|saw|noise   at=0 (start, s)   dur=0.2 (until release, s)
//     freq=440  to=<freq>  sweep=<s, default dur>  curve=exp|lin
//     attack=0.005  decay=0  sustain=1  release=0.05      envelope (s, level 0..1)
//     gain=0.5  duty=0.5 (square)  lowpass=<Hz>  highpass=<Hz>
//     vibrato=<Hz>  vibdepth=<semitones>  tremolo=<Hz>  tremdepth=0..1
//     seed=1 (noise)
// `seq` keys: step=0.5 (beats a step), from=0 (start, s), repeat=1, gate=0.9 (share of a
// step a note sounds before its release). Tokens: a note (C4, F#3, Bb2), notes joined
// by '+' (a chord), 'x' (a hit at freq), '.' (rest), '-' (hold the previous note one
// step longer); '*N' after a token lasts N steps.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.14159265358979323846;

// Marks a fault in the recipe itself, so main can put the recipe's path in front of messages that
// lack it.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Times are in seconds and frequencies in Hz. A negative `to` or `sweep` means not given: the
// pitch then stays put, or the sweep lasts as long as `dur`. Zero switches off a filter, vibrato
// or tremolo.
struct Voice {
    Wave wave = Wave::Sine;
    double at = 0, dur = 0.2;
    double freq = 440, to = -1, sweep = -1;
    bool expCurve = true;
    double attack = 0.005, decay = 0, sustain = 1, release = 0.05;
    double gain = 0.5, duty = 0.5;
    double lowpass = 0, highpass = 0;
    double vibrato = 0, vibdepth = 0, tremolo = 0, tremdepth = 0;
    std::uint32_t seed = 1;
};

// A negative `length` keeps the whole mix and a negative `loop` means no loop. A loop of 0 still
// counts as a loop: the tail is folded into the start, just without a cross-fade.
struct Recipe {
    int rate = 22050;
    double length = -1;
    double peak = 0.8;
    double loop = -1;
    double tempo = 120;
    std::vector<Voice> voices;
};

// Use one parser for each recipe, because the line counter runs on from one Parse call to the
// next.
class Parser {
public:
    explicit Parser(std::string source) : _source(std::move(source)) {}

    // Settings may stand in any order, except that `tempo` affects only the `seq` lines below it:
    // ReadSeq turns beats into seconds as soon as it reads a line.
    Recipe Parse(std::istream& in) {
        Recipe r;
        std::string line;
        while (std::getline(in, line)) {
            // Counted before blank and comment lines are skipped, so error messages match the line
            // numbers in an editor.
            ++_line;
            // '#' after a space starts a comment; inside a word it is a sharp (F#4).
            for (std::size_t i = 0; i < line.size(); ++i)
                if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
                    line.erase(i);
                    break;
                }
            std::istringstream words(line);
            std::string cmd;
            if (!(words >> cmd))
                continue;
            if (cmd == "rate")
                r.rate = static_cast<int>(Number(Next(words, cmd), cmd, 4000, 96000));
            else if (cmd == "length")
                r.length = Number(Next(words, cmd), cmd, 0.001, 60);
            else if (cmd == "peak")
                r.peak = Number(Next(words, cmd), cmd, 0.01, 1);
            else if (cmd == "loop")
                r.loop = Number(Next(words, cmd), cmd, 0, 5);
            else if (cmd == "tempo")
                r.tempo = Number(Next(words, cmd), cmd, 10, 400);
            else if (cmd == "tone")
                r.voices.push_back(ReadVoice(words, nullptr));
            else if (cmd == "seq")
                ReadSeq(words, r);
            else
                Fail("unknown command '" + cmd + "'");
        }
        // These checks wait for the end of the input so that `loop` may come before `length`.
        // Their messages carry the number of the last line.
        if (r.voices.empty())
            Fail("no 'tone' or 'seq' line: the sound would be silent");
        if (r.loop >= 0 && r.length < 0)
            Fail("'loop' needs a 'length'");
        return r;
    }

private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw RecipeError(_source + ":" + std::to_string(_line) + ": " + message);
    }

    std::string Next(std::istringstream& words, const std::string& cmd) {
        std::string w;
        if (!(words >> w))
            Fail("'" + cmd + "' needs a value");
        return w;
    }

    // Accepts a value only if stod used up the whole text, so "12x" is refused. The isfinite test
    // matters because stod also reads "nan", and NaN would slip through both range comparisons.
    // Both limits are inclusive.
    double Number(const std::string& text, const std::string& what, double min, double max) {
        std::size_t used = 0;
        double v = 0;
        try {
            v = std::stod(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != text.size() || !std::isfinite(v))
            Fail(what + ": '" + text + "' is not a number");
        if (v < min || v > max)
            Fail(what + ": " + text + " is out of range (" + Format(min) + " to " + Format(max) + ")");
        return v;
    }

    // Stream formatting keeps limits short in messages: 60 prints as "60", where std::to_string
    // would give "60.000000".
    static std::string Format(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    // A key given twice keeps its last value. The ranges also protect the arithmetic in Render:
    // `sweep` is a divisor there, so it may not be 0.
    void SetKey(Voice& v, const std::string& key, const std::string& value) {
        if (key == "wave") {
            static const std::map<std::string, Wave> waves{{"sine", Wave::Sine},
                                                           {"square", Wave::Square},
                                                           {"triangle", Wave::Triangle},
                                                           {"saw", Wave::Saw},
                                                           {"noise", Wave::Noise}};
            auto it = waves.find(value);
            if (it == waves.end())
                Fail("unknown wave '" + value + "' (sine, square, triangle, saw, noise)");
            v.wave = it->second;
        } else if (key == "curve") {
            if (value != "exp" && value != "lin")
                Fail("curve: '" + value + "' is neither exp nor lin");
            v.expCurve = value == "exp";
        } else if (key == "freq")
            v.freq = NoteOrNumber(value, key);
        else if (key == "to")
            v.to = NoteOrNumber(value, key);
        else if (key == "at")
            v.at = Number(value, key, 0, 60);
        else if (key == "dur")
            v.dur = Number(value, key, 0, 60);
        else if (key == "sweep")
            v.sweep = Number(value, key, 0.0001, 60);
        else if (key == "attack")
            v.attack = Number(value, key, 0, 10);
        else if (key == "decay")
            v.decay = Number(value, key, 0, 10);
        else if (key == "sustain")
            v.sustain = Number(value, key, 0, 1);
        else if (key == "release")
            v.release = Number(value, key, 0, 10);
        else if (key == "gain")
            v.gain = Number(value, key, 0, 4);
        else if (key == "duty")
            v.duty = Number(value, key, 0.01, 0.99);
        else if (key == "lowpass")
            v.lowpass = Number(value, key, 1, 40000);
        else if (key == "highpass")
            v.highpass = Number(value, key, 1, 40000);
        else if (key == "vibrato")
            v.vibrato = Number(value, key, 0, 100);
        else if (key == "vibdepth")
            v.vibdepth = Number(value, key, 0, 24);
        else if (key == "tremolo")
            v.tremolo = Number(value, key, 0, 200);
        else if (key == "tremdepth")
            v.tremdepth = Number(value, key, 0, 1);
        else if (key == "seed")
            v.seed = static_cast<std::uint32_t>(Number(value, key, 1, 1e9));
        else
            Fail("unknown key '" + key + "'");
    }

    // A leading letter selects a note name, anything else must be a plain number. Both ways give a
    // frequency above 0, which the ratio in an exponential sweep depends on.
    double NoteOrNumber(const std::string& text, const std::string& key) {
        if (!text.empty() && std::isalpha(static_cast<unsigned char>(text[0])))
            return NoteFrequency(text);
        return Number(text, key, 1, 20000);
    }

    // Goes through the MIDI note number, where A4 is 69 and 440 Hz. Bb2 gives n = 11 - 1 = 10,
    // then (2 + 1) * 12 + 10 = 46, which is about 116.5 Hz. Accidentals may cross the octave: B#4
    // gives 72, the same as C5. The letter may be lower case.
    double NoteFrequency(const std::string& note) {
        static const int semitone[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
        char letter =
            static_cast<char>(std::toupper(static_cast<unsigned char>(note.empty() ? '?' : note[0])));
        if (letter < 'A' || letter > 'G')
            Fail("'" + note + "' is not a note (C4, F#3, Bb2)");
        int n = semitone[letter - 'A'];
        std::size_t i = 1;
        if (i < note.size() && note[i] == '#')
            ++n, ++i;
        else if (i < note.size() && note[i] == 'b')
            --n, ++i;
        // Exactly one digit must follow the letter and accidental, so octaves run from 0 to 9 and
        // "C10" or a bare "C" is refused.
        if (i + 1 != note.size() || !std::isdigit(static_cast<unsigned char>(note[i])))
            Fail("'" + note + "' is not a note (C4, F#3, Bb2)");
        int octave = note[i] - '0';
        int midi = (octave + 1) * 12 + n;
        return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    }

    // Shared by `tone` and `seq`. It stops after ":" and leaves the stream at the first note for
    // ReadSeq. With a null seqKeys, `step` and the other sequence keys reach SetKey and fail as
    // unknown.
    Voice ReadVoice(std::istringstream& words, std::map<std::string, std::string>* seqKeys) {
        Voice v;
        std::string w;
        while (words >> w) {
            if (w == ":")
                break;
            auto eq = w.find('=');
            if (eq == std::string::npos || eq == 0 || eq + 1 == w.size())
                Fail("'" + w + "' is not key=value");
            std::string key = w.substr(0, eq), value = w.substr(eq + 1);
            // Kept as text here; ReadSeq checks the numbers against their ranges.
            if (seqKeys && (key == "step" || key == "from" || key == "repeat" || key == "gate")) {
                (*seqKeys)[key] = value;
                continue;
            }
            SetKey(v, key, value);
        }
        return v;
    }

    // Reads the tokens once, then lays them out `repeat` times as ordinary voices. Each note
    // copies the base voice but gets its own start, pitch, duration and seed, so `at` and `dur`
    // from the key list have no effect here.
    void ReadSeq(std::istringstream& words, Recipe& r) {
        std::map<std::string, std::string> keys;
        Voice base = ReadVoice(words, &keys);
        auto key = [&](const char* k, double fallback, double min, double max) {
            auto it = keys.find(k);
            return it == keys.end() ? fallback : Number(it->second, k, min, max);
        };
        // At 120 beats per minute the default half beat lasts 0.5 * 60 / 120 = 0.25 s.
        double stepSeconds = key("step", 0.5, 0.01, 16) * 60.0 / r.tempo;
        double from = key("from", 0, 0, 60);
        int repeat = static_cast<int>(key("repeat", 1, 1, 64));
        double gate = key("gate", 0.9, 0.05, 1);

        struct Token {
            std::vector<double> freqs; // empty: rest
            bool hold = false;
            int steps = 1;
        };
        std::vector<Token> tokens;
        std::string w;
        while (words >> w) {
            Token t;
            // The count is cut off first so that the comparisons below see the bare token: "G4*2"
            // becomes "G4" with 2 steps.
            if (auto star = w.find('*'); star != std::string::npos) {
                t.steps = static_cast<int>(Number(w.substr(star + 1), "step count of '" + w + "'", 1, 64));
                w.erase(star);
            }
            if (w == "-")
                t.hold = true;
            else if (w == "x")
                t.freqs.push_back(base.freq);
            else if (w != ".") {
                std::size_t start = 0;
                // For "C5+E5" the first pass takes "C5" and moves start to 3. The <= lets a
                // trailing '+' yield an empty name, which NoteFrequency rejects. On the last note,
                // substr clamps the oversized length to the end of the word.
                while (start <= w.size()) {
                    auto plus = w.find('+', start);
                    t.freqs.push_back(NoteFrequency(w.substr(start, plus - start)));
                    if (plus == std::string::npos)
                        break;
                    start = plus + 1;
                }
            }
            tokens.push_back(t);
        }
        if (tokens.empty())
            Fail("'seq' has no notes after ':'");

        // Runs on across repeats, so each round starts where the previous one ended.
        double time = from;
        for (int rep = 0; rep < repeat; ++rep) {
            std::vector<Voice*> open;
            // Index of the first voice of the latest note, chord or rest. Resetting it for each
            // round means a leading '-' finds nothing to lengthen and only passes time.
            std::size_t firstOfToken = r.voices.size();
            for (const Token& t : tokens) {
                double span = t.steps * stepSeconds;
                if (t.hold) {
                    // Lengthens all notes of a chord; after a rest the range is empty. With 0.25 s
                    // steps and gate 0.9, "C4 -" lasts 0.225 + 0.25 = 0.475 s, so the gap before
                    // the next step stays the same.
                    for (std::size_t i = firstOfToken; i < r.voices.size(); ++i)
                        r.voices[i].dur += span;
                } else {
                    firstOfToken = r.voices.size();
                    for (double f : t.freqs) {
                        Voice v = base;
                        v.at = time;
                        v.freq = f;
                        // Keeps the sweep's interval for every note: with freq=440 and to=220, a
                        // note at 330 Hz slides to 165 Hz.
                        if (base.to > 0)
                            v.to = base.to * f / base.freq;
                        v.dur = span * gate;
                        // A different seed for each voice keeps repeated noise hits from sounding
                        // identical, while the same recipe still gives the same output.
                        v.seed = base.seed + static_cast<std::uint32_t>(r.voices.size());
                        r.voices.push_back(v);
                    }
                }
                time += span;
            }
        }
    }

    std::string _source;
    int _line = 0;
};

/// One voice into `out` (mono, unscaled), starting at its own time.
void Render(const Voice& v, int rate, std::vector<double>& out) {
    // The release comes after `dur`, so a voice sounds for their sum. The buffer only grows, and
    // samples are added to it, so voices may overlap and come in any order.
    const double total = v.dur + v.release;
    const auto first = static_cast<std::size_t>(std::llround(v.at * rate));
    const auto count = static_cast<std::size_t>(std::ceil(total * rate));
    if (out.size() < first + count)
        out.resize(first + count, 0.0);

    // The lower bound avoids dividing by zero when `dur` is 0 and no sweep time is given.
    const double sweep = v.sweep > 0 ? v.sweep : std::max(v.dur, 1e-4);
    // Phase is measured in cycles, from 0 up to 1, not in radians.
    double phase = 0, lowState = 0, highState = 0, highPrev = 0;
    std::uint32_t noise = v.seed * 2654435761u + 12345u;
    // Starting at 1 makes the first sample draw a noise value instead of holding the initial 0.
    double held = 0, holdPhase = 1;
    double releaseFrom = -1;

    for (std::size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        double f = v.freq;
        if (v.to > 0) {
            // Clamped so the pitch stays on its target once the sweep is over. Halfway from 440 to
            // 110 Hz the exponential curve gives 220, an even slide in pitch, and the linear one
            // 275.
            double k = std::min(t / sweep, 1.0);
            f = v.expCurve ? v.freq * std::pow(v.to / v.freq, k) : v.freq + (v.to - v.freq) * k;
        }
        if (v.vibrato > 0)
            f *= std::pow(2.0, v.vibdepth / 12.0 * std::sin(2 * Pi * v.vibrato * t));

        double s = 0;
        switch (v.wave) {
        case Wave::Sine:
            s = std::sin(2 * Pi * phase);
            break;
        case Wave::Square:
            s = phase < v.duty ? 1 : -1;
            break;
        case Wave::Triangle:
            // Rises from -1 at phase 0 to 1 at 0.5, then falls back to -1.
            s = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
            break;
        case Wave::Saw:
            s = 2 * phase - 1;
            break;
        case Wave::Noise:
            // Sample-and-hold at `freq`: high freq is hiss, low freq is rumble.
            holdPhase += f / rate;
            // At a rate of 22050, a freq of 2205 adds 0.1 a sample, so a new value comes about
            // every tenth sample. floor also copes with steps above 1.
            if (holdPhase >= 1) {
                holdPhase -= std::floor(holdPhase);
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // Maps the 32-bit state onto -1 up to just below 1.
                held = static_cast<double>(noise) / 2147483648.0 - 1.0;
            }
            s = held;
            break;
        }
        // Adding up the phase, rather than computing it from t, keeps the wave free of jumps while
        // sweep or vibrato changes f. The wrap keeps it in the range the wave formulas expect.
        phase += f / rate;
        phase -= std::floor(phase);

        if (v.lowpass > 0) {
            // One-pole filter: each sample moves the state a fraction a of the way to the input. A
            // 1000 Hz cutoff at rate 22050 gives a of about 0.25.
            double a = 1 - std::exp(-2 * Pi * v.lowpass / rate);
            lowState += a * (s - lowState);
            s = lowState;
        }
        if (v.highpass > 0) {
            double a = std::exp(-2 * Pi * v.highpass / rate);
            // Works on the output of the low-pass, so using both leaves a band. highPrev has to
            // take the input before s is overwritten.
            highState = a * (highState + s - highPrev);
            highPrev = s;
            s = highState;
        }

        double env;
        // With attack or decay at 0 its branch is never taken, so neither division can be by zero.
        if (t < v.attack)
            env = t / v.attack;
        else if (t < v.attack + v.decay)
            env = 1 - (1 - v.sustain) * (t - v.attack) / v.decay;
        else
            env = v.sustain;
        // The level is latched once, at the first sample of the release, so a note let go early
        // fades from where it was. With attack 0.1 and dur 0.05 the fade starts near 0.5, not at
        // the sustain level.
        if (t >= v.dur) {
            if (releaseFrom < 0)
                releaseFrom = env;
            env = v.release > 0 ? releaseFrom * std::max(0.0, 1 - (t - v.dur) / v.release) : 0;
        }
        // Swings the level between full and 1 - tremdepth; it never boosts the voice.
        if (v.tremolo > 0)
            env *= 1 - v.tremdepth * 0.5 * (1 + std::sin(2 * Pi * v.tremolo * t));

        out[first + i] += s * env * v.gain;
    }
}

// Mixes in double precision, fits the length, then scales to the wanted peak. The loudest sample
// is sought after trimming and looping, since both can change it. Throws if nothing audible is
// left.
std::vector<std::int16_t> Synthesize(const Recipe& r) {
    std::vector<double> mix;
    for (const Voice& v : r.voices)
        Render(v, r.rate, mix);

    if (r.length > 0) {
        auto n = static_cast<std::size_t>(std::llround(r.length * r.rate));
        if (r.loop >= 0) {
            // Whatever rings past the end continues at the start; the overlap is
            // cross-faded so the last sample leads smoothly into the first.
            auto fade = static_cast<std::size_t>(r.loop * r.rate);
            if (mix.size() < n + fade)
                mix.resize(n + fade, 0.0);
            for (std::size_t i = 0; i < fade; ++i) {
                // At i = 0 the weight is 0, so the first sample is exactly mix[n], the one that
                // would have followed mix[n - 1]. That is what hides the seam; the original start
                // then fades in.
                double w = static_cast<double>(i) / static_cast<double>(fade);
                mix[i] = mix[i] * w + mix[n + i] * (1 - w);
            }
            // The rest of the tail is added at full level right after the cross-faded part: index
            // n + fade lands on fade.
            for (std::size_t i = n + fade; i < mix.size(); ++i)
                mix[i - n] += mix[i];
        }
        // Cuts off what lies past the length, or pads a short mix with silence.
        mix.resize(n, 0.0);
    }

    double peak = 0;
    for (double s : mix)
        peak = std::max(peak, std::abs(s));
    // Stops a division by zero, or a huge scale that would blow up rounding residue.
    if (peak <= 1e-9)
        throw RecipeError("the sound is silent");
    // Because of this scaling, `gain` only balances voices against each other. A mix that peaks at
    // 2 with a wanted 0.8 is multiplied by 0.4.
    double scale = r.peak / peak;
    std::vector<std::int16_t> pcm(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * scale, -1.0, 1.0) * 32767));
    return pcm;
}

// Writes the low byte first, as WAV requires, whatever the byte order of the machine.
void Put32(std::ostream& o, std::uint32_t v) {
    char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    o.write(b, 4);
}
void Put16(std::ostream& o, std::uint16_t v) {
    char b[2] = {char(v & 0xff), char((v >> 8) & 0xff)};
    o.write(b, 2);
}

// Writes to a temporary name beside the target and renames it at the end, so a failed write does
// not leave a partial file under the final name.
void WriteWav(const std::filesystem::path& file, const std::vector<std::int16_t>& pcm, int rate) {
    auto temp = file;
    temp += ".tmp";
    {
        // Binary mode prevents newline translation in the samples. The enclosing block closes the
        // stream before the rename, which Windows may otherwise refuse.
        std::ofstream o(temp, std::ios::binary | std::ios::trunc);
        if (!o)
            throw std::runtime_error(temp.string() + ": cannot write");
        auto bytes = static_cast<std::uint32_t>(pcm.size() * 2);
        o.write("RIFF", 4);
        // The RIFF size leaves out the first 8 bytes of the file: one second at 22050 has 44100
        // data bytes and stores 44136.
        Put32(o, 36 + bytes);
        o.write("WAVEfmt ", 8);
        // Size of the format fields that follow. Byte rate and block size both come from 2 bytes a
        // sample on one channel.
        Put32(o, 16);
        Put16(o, 1); // PCM
        Put16(o, 1); // mono
        Put32(o, static_cast<std::uint32_t>(rate));
        Put32(o, static_cast<std::uint32_t>(rate) * 2);
        Put16(o, 2);
        Put16(o, 16);
        o.write("data", 4);
        Put32(o, bytes);
        for (std::int16_t s : pcm)
            Put16(o, static_cast<std::uint16_t>(s));
        // Flushing here brings out errors still hidden in the buffer, such as a full disk, before
        // the old file is replaced.
        if (!o.flush())
            throw std::runtime_error(temp.string() + ": write failed");
    }
    std::filesystem::rename(temp, file);
}

} // namespace

// Handles each recipe on its own: a failure is reported and counted, the remaining recipes still
// run, and the exit code is 1 if any failed.
int main(int argc, char** argv) {
    CLI::App app{"Makes the game's WAV files from sound recipes"};
    std::filesystem::path outDir;
    std::vector<std::filesystem::path> recipes;
    bool quiet = false;
    app.add_option("--out", outDir, "Folder for the WAV files")->required();
    app.add_option("recipes", recipes, "Recipe files (.txt)")->required()->check(CLI::ExistingFile);
    app.add_flag("--quiet", quiet, "Print nothing but errors");
    // Returns from main itself on a bad command line or after printing help.
    CLI11_PARSE(app, argc, argv);

    int failures = 0;
    std::error_code ec;
    // An existing folder is not an error here.
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        std::cerr << "soundgen: " << outDir.string() << ": " << ec.message() << "\n";
        return 1;
    }
    for (const auto& path : recipes) {
        try {
            std::ifstream in(path);
            if (!in)
                throw std::runtime_error(path.string() + ": cannot read");
            Recipe r = Parser(path.string()).Parse(in);
            auto pcm = Synthesize(r);
            // Only the file name counts, not its folder, so recipes in one run need distinct names
            // to keep separate outputs.
            auto file = outDir / (path.stem().string() + ".wav");
            WriteWav(file, pcm, r.rate);
            if (!quiet)
                std::cout << file.string() << ": " << static_cast<double>(pcm.size()) / r.rate << " s\n";
        } catch (const RecipeError& e) {
            // Parser messages already start with the path and line, those from Synthesize do not.
            // This handler has to precede the one for std::exception, which would catch
            // RecipeError too.
            std::string what = e.what();
            std::cerr << "soundgen: "
                      << (what.rfind(path.string(), 0) == 0 ? what : path.string() + ": " + what) << "\n";
            ++failures;
        } catch (const std::exception& e) {
            std::cerr << "soundgen: " << e.what() << "\n";
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
