// The desktop display settings kept in the data dir (display.json): any bytes give
// settings inside the limits, the defaults with a warning when damaged.
#include "FuzzSupport.h"

#include "app/DisplaySettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Quiet();
    std::string warning;
    auto file = Fuzz::ScratchFile(Fuzz::Text(data, size), "display.json");
    App::DisplaySettings s = App::DisplaySettings::Load(file, warning);
    if (s.width < 1 || s.height < 1 || s.width > App::MaxWindowSide || s.height > App::MaxWindowSide)
        std::abort();
    // A damaged file is kept aside: clear the directory of what piles up.
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path()))
        std::filesystem::remove(e.path());
    return 0;
}
