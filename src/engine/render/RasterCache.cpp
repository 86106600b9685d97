#include "engine/render/RasterCache.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <unistd.h>

namespace Engine::RasterCache {
namespace {

// Bumped whenever the rasteriser or this format changes what an entry means.
constexpr char Magic[8] = {'R', 'R', 'R', 'A', 'S', 'T', '0', '2'};
constexpr int MaxSide = 4096;

struct Header {
    char magic[8];
    std::uint32_t width;
    std::uint32_t height;
    std::uint64_t checksum;
};

// A raster's size alone, for art whose pixels no run has wanted yet: without it every
// start would parse such art again just to learn how big it is.
constexpr char SizeMagic[8] = {'R', 'R', 'S', 'I', 'Z', 'E', '0', '1'};

std::filesystem::path& DirSlot() {
    static std::filesystem::path dir;
    return dir;
}

bool& Enabled() {
    static bool enabled = true;
    return enabled;
}

std::uint64_t Fnv(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// Over the pixels, a word at a time: a byte-wise hash of megabytes of art would eat
// much of the time the cache saves. Rows are whole words (4 bytes a pixel, even widths
// aside), the tail is taken byte by byte.
std::uint64_t Checksum(const char* data, std::size_t size, std::uint64_t h) {
    std::size_t words = size / 8;
    for (std::size_t i = 0; i < words; ++i) {
        std::uint64_t w;
        std::memcpy(&w, data + i * 8, 8);
        h = (h ^ w) * 0x100000001b3ull;
        h ^= h >> 29;
    }
    return Fnv(data + words * 8, size - words * 8, h);
}

std::filesystem::path EntryPath(Key key, const char* kind = "raster") {
    char name[40];
    std::snprintf(name, sizeof name, "%016llx.%s", static_cast<unsigned long long>(key.hash), kind);
    return Dir() / name;
}

// The check of a size entry covers its key too: an entry copied under another name is foreign.
std::uint64_t SizeChecksum(Key key, std::uint32_t width, std::uint32_t height) {
    std::uint64_t h = Fnv(SizeMagic, sizeof SizeMagic);
    h = Fnv(&key.hash, sizeof key.hash, h);
    h = Fnv(&width, sizeof width, h);
    return Fnv(&height, sizeof height, h);
}

// Written beside and renamed over, without the syncing progress files get: a torn
// entry after a crash fails its check and is simply made again.
void WriteEntry(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec)
        return;
    std::filesystem::path temp = path;
    static std::atomic<unsigned> serial{0}; // preloading stores from several threads
    temp += ".tmp" + std::to_string(static_cast<long long>(::getpid())) + "-" + std::to_string(++serial);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())))
            ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec)
        std::filesystem::rename(temp, path, ec);
    if (ec)
        std::filesystem::remove(temp, ec); // a failure only loses the time it would save
}

} // namespace

Key KeyOf(std::string_view svg, float scale, int width, int height, bool flipX, bool flipY, bool transpose) {
    std::uint64_t h = Fnv(Magic, sizeof Magic);
    h = Fnv(svg.data(), svg.size(), h);
    struct {
        float scale;
        int width;
        int height;
        int flip;
    } ask{width > 0 ? 0.0f : scale, width, height, FlipBits(flipX, flipY, transpose)};
    h = Fnv(&ask, sizeof ask, h);
    return {h};
}

std::filesystem::path Dir() {
    if (!DirSlot().empty())
        return DirSlot();
    if (const char* env = std::getenv("ROACH_CACHE_DIR"); env && *env)
        return env;
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "RoachRelay" / "raster";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / "RoachRelay" / "raster";
    return {};
}

void SetDir(std::filesystem::path dir) {
    DirSlot() = std::move(dir);
}

void SetEnabled(bool enabled) {
    Enabled() = enabled;
}

// Opens an entry and reads its header, checked against the file's size: false for a missing,
// odd or damaged entry (the caller rasterises afresh). `in` is left just after the header.
// A FIFO or device under an entry's name would block the start: only plain files.
static bool OpenPlainFile(const std::filesystem::path& path, std::ifstream& in) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    in.open(path, std::ios::binary | std::ios::ate);
    return static_cast<bool>(in);
}

static bool OpenEntry(Key key, std::ifstream& in, Header& h) {
    if (!Enabled() || Dir().empty() || !OpenPlainFile(EntryPath(key), in))
        return false;
    auto size = static_cast<std::uintmax_t>(in.tellg());
    in.seekg(0);
    return in.read(reinterpret_cast<char*>(&h), sizeof h) && std::memcmp(h.magic, Magic, sizeof Magic) == 0 &&
           h.width != 0 && h.height != 0 && h.width <= MaxSide && h.height <= MaxSide &&
           size == sizeof h + static_cast<std::uintmax_t>(h.width) * h.height * 4;
}

static bool ReadSize(Key key, int& width, int& height) {
    std::ifstream in;
    Header e{}; // a size entry is a header alone, checked over its key and size
    if (!OpenPlainFile(EntryPath(key, "size"), in) || in.tellg() != static_cast<std::streamoff>(sizeof e))
        return false;
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(&e), sizeof e) ||
        std::memcmp(e.magic, SizeMagic, sizeof SizeMagic) != 0 || e.width == 0 || e.height == 0 ||
        e.width > MaxSide || e.height > MaxSide || e.checksum != SizeChecksum(key, e.width, e.height))
        return false;
    width = static_cast<int>(e.width);
    height = static_cast<int>(e.height);
    return true;
}

bool Peek(Key key, int& width, int& height) {
    if (!Enabled() || Dir().empty())
        return false;
    if (ReadSize(key, width, height))
        return true;
    std::ifstream in;
    Header h{};
    if (!OpenEntry(key, in, h))
        return false;
    width = static_cast<int>(h.width);
    height = static_cast<int>(h.height);
    return true;
}

SDL_Surface* Load(Key key) {
    std::ifstream in;
    Header h{};
    if (!OpenEntry(key, in, h))
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.width), static_cast<int>(h.height),
                                                    32, SDL_PIXELFORMAT_ARGB8888);
    if (!s)
        return nullptr;
    std::size_t row = static_cast<std::size_t>(h.width) * 4;
    std::uint64_t sum = 1469598103934665603ull;
    for (int y = 0; y < s->h; ++y) {
        char* dst = static_cast<char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        if (!in.read(dst, static_cast<std::streamsize>(row))) {
            SDL_FreeSurface(s);
            return nullptr; // cut short
        }
        sum = Checksum(dst, row, sum);
    }
    if (sum != h.checksum || in.peek() != std::char_traits<char>::eof()) {
        SDL_FreeSurface(s);
        return nullptr; // damaged: the caller rasterises afresh and stores it again
    }
    SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
    return s;
}

void StoreSize(Key key, int width, int height) {
    if (!Enabled() || Dir().empty() || width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
        return;
    Header e{};
    std::memcpy(e.magic, SizeMagic, sizeof SizeMagic);
    e.width = static_cast<std::uint32_t>(width);
    e.height = static_cast<std::uint32_t>(height);
    e.checksum = SizeChecksum(key, e.width, e.height);
    WriteEntry(EntryPath(key, "size"), std::string(reinterpret_cast<const char*>(&e), sizeof e));
}

void Store(Key key, const SDL_Surface* surface) {
    if (!Enabled() || Dir().empty() || !surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888)
        return;
    Header h{};
    std::memcpy(h.magic, Magic, sizeof Magic);
    h.width = static_cast<std::uint32_t>(surface->w);
    h.height = static_cast<std::uint32_t>(surface->h);
    std::size_t row = static_cast<std::size_t>(surface->w) * 4;
    std::string bytes(sizeof h + row * static_cast<std::size_t>(surface->h), '\0');
    std::uint64_t sum = 1469598103934665603ull;
    for (int y = 0; y < surface->h; ++y) {
        const char* src =
            static_cast<const char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        std::memcpy(bytes.data() + sizeof h + row * static_cast<std::size_t>(y), src, row);
        sum = Checksum(src, row, sum);
    }
    h.checksum = sum;
    std::memcpy(bytes.data(), &h, sizeof h);
    WriteEntry(EntryPath(key), bytes);
}

} // namespace Engine::RasterCache
