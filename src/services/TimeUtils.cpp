#include "services/TimeUtils.h"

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
    out += std::to_string(v);
}

} // namespace

std::string TimeUtils::GetTime(float time) {
    int hundredths = Truncate(time * 100.0f) % 100;
    int seconds = Truncate(std::fmod(time, 60.0f));
    int minutes = Truncate(std::fmod(time / 60.0f, 60.0f));
    int hours = Truncate(time / 3600.0f);

    std::string out(MonospaceStart);
    auto piece = [&out](std::string_view color, int value) {
        out += color;
        AppendTwoDigits(out, value);
        out += ColorCloseTag;
    };
    if (hours > 0) {
        piece(HoursColor, hours);
        out += Dvokrapka;
    }
    piece(MinutesColor, minutes);
    out += Dvokrapka;
    piece(SecondColor, seconds);
    out += Dvokrapka;
    piece(MillisecondColor, hundredths);
    out += MonospaceEnd;
    return out;
}

} // namespace Gameplay::Common
