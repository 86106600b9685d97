#include "services/TimeUtils.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Gameplay::Common {
namespace {

/// float to int as a cast would, but defined for every input: NaN gives 0,
/// values beyond the range give its ends.
int Truncate(float value) {
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

/// The "00" format: at least two digits, a minus sign in front of them.
void AppendTwoDigits(std::string& out, int n) {
    long long v = n;
    if (v < 0) {
        out += '-';
        v = -v;
    }
    if (v < 10)
        out += '0';
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
}

} // namespace

std::string TimeUtils::GetTime(float time) {
    std::string out;
    GetTime(time, out);
    return out;
}

TimeUtils::Pieces TimeUtils::Split(float time) {
    return {Truncate(time / 3600.0f), Truncate(std::fmod(time / 60.0f, 60.0f)),
            Truncate(std::fmod(time, 60.0f)), Truncate(time * 100.0f) % 100};
}

void TimeUtils::GetTime(float time, std::string& out) {
    Places places;
    GetTime(time, out, places);
}

void TimeUtils::GetTime(float time, std::string& out, Places& places) {
    const Pieces p = Split(time);

    out.assign(MonospaceStart);
    auto piece = [&out](std::string_view color, int value, std::size_t& at) {
        out += color;
        at = out.size();
        AppendTwoDigits(out, value);
        out += ColorCloseTag;
    };
    places.hours = std::string::npos;
    if (p.hours > 0) {
        piece(HoursColor, p.hours, places.hours);
        out += Dvokrapka;
    }
    piece(MinutesColor, p.minutes, places.minutes);
    out += Dvokrapka;
    piece(SecondColor, p.seconds, places.seconds);
    out += Dvokrapka;
    piece(MillisecondColor, p.hundredths, places.hundredths);
    out += MonospaceEnd;
}

} // namespace Gameplay::Common
