// libFuzzer target for the preferences store's reader: any bytes must either
// decode or be refused with a reason, never crash, hang or over-allocate; and
// what decodes must encode into a file that decodes again.

#include "engine/internal/PreferencesFormat.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Engine::Internal;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PreferencesLimits limits{
        .maxFileBytes = 1 << 16, .maxEntries = 64, .maxKeyBytes = 64, .maxValueBytes = 256};
    PreferenceMap entries;
    std::string error = DecodePreferences(bytes, entries, limits);
    if (error.empty()) {
        std::string again = EncodePreferences(entries);
        PreferenceMap back;
        // Number texts may come back longer ("1e9" is written 1e+09): no size cap here.
        if (!DecodePreferences(again, back).empty())
            std::abort();
        if (back.size() != entries.size())
            std::abort();
    } else if (!entries.empty()) {
        std::abort();
    }
    return 0;
}
