#pragma once

// Shared by the fuzz targets: the input as text, a scratch file for readers that
// take a path, and the one kind of failure a reader may report.

#include "engine/JsonFile.h"
#include "engine/Log.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace Fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Logging off once per process: the game's messages would drown the fuzzer's.
inline void Quiet() {
    static bool once = [] {
        Engine::Log::SetQuiet(true);
        return true;
    }();
    (void)once;
}

/// A file of this process under the temp dir, rewritten for each input.
inline std::filesystem::path ScratchFile(std::string_view bytes, const std::string& name) {
    static const std::filesystem::path dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "roach-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern);
    }();
    std::filesystem::path file = dir / name;
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    return file;
}

/// Runs `read`; a ContentError is the reader refusing the input, which is fine. Any
/// other exception escapes and the fuzzer reports it: readers name the file, never
/// throw the JSON library's raw errors.
template <class Fn> void Refusable(Fn&& read) {
    try {
        read();
    } catch (const Engine::ContentError&) {
    }
}

} // namespace Fuzz
