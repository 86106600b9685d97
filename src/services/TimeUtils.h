#pragma once

#include <string>
#include <string_view>

namespace Gameplay::Common {

/// Formats a time in seconds as the rich text of the time labels:
/// [hours:]minutes:seconds:hundredths, two digits each, each in its colour,
/// in a monospaced span. Pieces are truncated, never rounded.
class TimeUtils {
public:
    static constexpr std::string_view MonospaceStart = "<mspace=0.42em>";
    static constexpr std::string_view MonospaceEnd = "</mspace>";
    static constexpr std::string_view HoursColor = "<color=#ffa500ff>";
    static constexpr std::string_view MinutesColor = "<color=#008000ff>";
    static constexpr std::string_view SecondColor = "<color=#0000ffff>";
    static constexpr std::string_view MillisecondColor = "<color=#ff0000ff>";
    static constexpr std::string_view ColorCloseTag = "</color>";
    static constexpr std::string_view Dvokrapka = ":";
    /// Integer format: at least two digits, zero-padded on the left.
    static constexpr std::string_view Format = "00";

    /// The pieces a time shows, each truncated.
    struct Pieces {
        int hours = 0, minutes = 0, seconds = 0, hundredths = 0;
    };
    static Pieces Split(float time);

    /// Where each piece's digits start in a text GetTime wrote; no hours, npos.
    struct Places {
        std::size_t hours = std::string::npos, minutes = 0, seconds = 0, hundredths = 0;
    };

    static std::string GetTime(float time);
    /// The same written over `out`, whose storage is kept (the stopwatch, every frame).
    static void GetTime(float time, std::string& out);
    /// The same, telling where the pieces went (a stopwatch that rewrites only its digits).
    static void GetTime(float time, std::string& out, Places& places);
};

} // namespace Gameplay::Common
