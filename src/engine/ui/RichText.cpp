/*
 * Parses colour and mspace tags into runs of equally styled text, reporting bad markup and showing
 * it as text. Run cuts the markup at brackets, Apply pushes and pops the open styles, and Emit
 * appends text in the innermost style. On request, Note records for each plain byte the run and
 * offset it landed in, which lets a caller patch text without a new parse. Parser and output are
 * reused between parses, so leftovers are overwritten or trimmed rather than freed up front.
 */
#include "engine/ui/RichText.h"

#include <charconv>
#include <cmath>

namespace Engine {
namespace {

// Tag names and units are ASCII; the stopwatch is parsed every frame, so no strings are made.
bool SameIgnoringCase(std::string_view a, std::string_view lower) {
    // `lower` must already be in lower case, as only `a` is folded.
    if (a.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != lower[i])
            return false;
    }
    return true;
}

std::string_view Unquote(std::string_view v) {
    // The length test keeps a single quote mark from counting as both ends. Quotes must match:
    // "20" in double quotes gives 20, while a mixed pair is left as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

struct Monospace {
    float value;
    bool em;
};

std::optional<Monospace> ParseMonospace(std::string_view v) {
    bool em = false;
    // The unit is cut off only when something precedes it, so a bare "em" fails as a number.
    // "0.6em" gives 0.6 with em set; "20px" and "20" both give 20 without it.
    if (v.size() > 2 && SameIgnoringCase(v.substr(v.size() - 2), "em")) {
        em = true;
        v.remove_suffix(2);
    } else if (v.size() > 2 && SameIgnoringCase(v.substr(v.size() - 2), "px")) {
        v.remove_suffix(2);
    }
    float value = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    // The number must use up the whole text, so "12x" is refused although from_chars reads the 12.
    // It also reads "inf" and "nan", hence the finite test.
    if (ec != std::errc{} || end != v.data() + v.size() || !std::isfinite(value) || value <= 0)
        return std::nullopt;
    return Monospace{value, em};
}

class Parser {
public:
    void Run(std::string_view s, RichText& out, std::vector<std::uint32_t>* places = nullptr) {
        _out = &out;
        _places = places;
        // Every byte starts as NotText, and only plain text noted by Emit gets a place, so tags
        // and lone brackets stay unpatchable.
        if (_places)
            _places->assign(s.size(), RichText::NotText);
        _out->problems.clear();
        // The old runs stay in the vector and `_used` counts those this parse has filled, so
        // inside the parser it stands for the size of `runs`.
        _used = 0;
        _colors.clear();
        _spaces.clear();
        std::size_t i = 0;
        while (i < s.size()) {
            if (s[i] != '<') {
                std::size_t next = s.find('<', i);
                if (next == std::string_view::npos)
                    next = s.size();
                Emit(s.substr(i, next - i), i);
                i = next;
                continue;
            }
            std::size_t close = s.find('>', i + 1);
            std::size_t reopen = s.find('<', i + 1);
            // In "a < b <color=#ff0000>" another '<' comes before the first '>', so the first
            // bracket is text and scanning resumes right behind it, where the real tag is still
            // found.
            if (close == std::string_view::npos || (reopen != std::string_view::npos && reopen < close)) {
                Emit("<"); // a lone '<' is text
                ++i;
                continue;
            }
            std::string_view tag = s.substr(i, close - i + 1);
            // A refused tag is shown whole, brackets included, in the style open at that point.
            if (!Apply(tag.substr(1, tag.size() - 2), tag))
                Emit(tag);
            i = close + 1;
        }
        // An unclosed tag is reported but has still styled the text up to the end.
        for (auto& c : _colors)
            _out->problems.push_back("<color=" + std::string(c.source) + "> is not closed");
        for (auto& m : _spaces)
            _out->problems.push_back("<mspace=" + std::string(m.source) + "> is not closed");
        // Drops runs left over from an earlier, longer parse.
        _out->runs.resize(_used);
    }

private:
    // `source` points into the markup, which outlives the parse.
    template <class T> struct Open {
        T value;
        std::string_view source;
    };

    // True when `body` (the tag without brackets) was markup and changed the style.
    bool Apply(std::string_view body, std::string_view whole) {
        std::size_t eq = body.find('=');
        // Without '=' the position is npos and the name is the whole body, as closing tags need.
        const std::string_view name = body.substr(0, eq);
        std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : Unquote(body.substr(eq + 1));
        if (eq != std::string_view::npos && SameIgnoringCase(name, "color")) {
            if (auto c = Color::FromHex(value)) {
                _colors.push_back({*c, value});
                return true;
            }
            _out->problems.push_back("bad colour in " + std::string(whole) +
                                     ": expected #rrggbb or #rrggbbaa");
            return false;
        }
        if (eq != std::string_view::npos && SameIgnoringCase(name, "mspace")) {
            if (auto m = ParseMonospace(value)) {
                _spaces.push_back({*m, value});
                return true;
            }
            _out->problems.push_back("bad width in " + std::string(whole) +
                                     ": expected a positive number, em or px");
            return false;
        }
        if (eq == std::string_view::npos &&
            (SameIgnoringCase(name, "/color") || SameIgnoringCase(name, "/mspace"))) {
            bool color = SameIgnoringCase(name, "/color");
            // Colours and widths have separate stacks, so tags of the two kinds may overlap
            // without nesting, and a closing tag ends the latest opening of its own kind.
            if (color ? _colors.empty() : _spaces.empty()) {
                _out->problems.push_back(std::string(whole) + " closes nothing");
                return false;
            }
            if (color)
                _colors.pop_back();
            else
                _spaces.pop_back();
            return true;
        }
        return false;
    }

    // `from` is where plain text starts in the markup (npos for a tag shown as text), so
    // its bytes' places can be noted.
    void Emit(std::string_view text, std::size_t from = std::string_view::npos) {
        if (text.empty())
            return;
        RichTextRun style;
        if (!_colors.empty())
            style.color = _colors.back().value;
        if (!_spaces.empty()) {
            style.monospace = _spaces.back().value.value;
            style.monospaceInEm = _spaces.back().value.em;
        }
        auto& runs = _out->runs;
        if (_used > 0) {
            RichTextRun& last = runs[_used - 1];
            if (last.color == style.color && last.monospace == style.monospace &&
                last.monospaceInEm == style.monospaceInEm) {
                // The place is noted before the append, while the run's length is still the offset
                // of the new text. For "a<b" the three pieces join into one run with places 0,
                // NotText and 2.
                Note(from, text.size(), _used - 1, last.text.size());
                last.text += text;
                return;
            }
        }
        // Runs left from an earlier parse are written over, keeping their strings' storage.
        if (_used == runs.size())
            runs.emplace_back();
        Note(from, text.size(), _used, 0);
        RichTextRun& run = runs[_used++];
        run.text.assign(text);
        run.color = style.color;
        run.monospace = style.monospace;
        run.monospaceInEm = style.monospaceInEm;
    }

    void Note(std::size_t from, std::size_t count, std::size_t run, std::size_t offset) {
        if (!_places || from == std::string_view::npos)
            return;
        // Places pack the run and offset in 32 bits (the last run's last place is NotText);
        // a label far past that is parsed whole.
        if (run >= (1u << 12) - 1 || offset + count > (1u << 20)) {
            // An emptied list no longer matches the text's length, which is how a label knows it
            // cannot patch. Clearing the pointer stops later pieces from writing into the empty
            // vector.
            _places->clear();
            _places = nullptr;
            return;
        }
        for (std::size_t k = 0; k < count; ++k)
            (*_places)[from + k] = RichText::TextPlace(run, offset + k);
    }

    RichText* _out = nullptr;
    std::vector<std::uint32_t>* _places = nullptr;
    std::size_t _used = 0;
    std::vector<Open<Color>> _colors;
    std::vector<Open<Monospace>> _spaces;
};

} // namespace

std::string RichText::PlainText() const {
    std::string out;
    for (const auto& r : runs)
        out += r.text;
    return out;
}

RichText RichText::Parse(std::string_view markup) {
    RichText out;
    Parse(markup, out);
    return out;
}

namespace {
// The open-tag stacks keep their storage from one parse to the next.
Parser& ThreadParser() {
    // One parser per thread keeps parallel parses from sharing the stacks; Run resets the state
    // left by the previous call.
    thread_local Parser parser;
    return parser;
}
} // namespace

void RichText::Parse(std::string_view markup, RichText& into) {
    ThreadParser().Run(markup, into);
}

void RichText::Parse(std::string_view markup, RichText& into, std::vector<std::uint32_t>& places) {
    // Afterwards `places` holds one entry per byte of markup, or none when the text was too large
    // to index.
    ThreadParser().Run(markup, into, &places);
}

} // namespace Engine
