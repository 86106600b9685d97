/*
 * Settles on one id of 32 lowercase hex digits for the device. Resolve takes the id stored in the
 * data directory if it is well formed, else a salted hash of the first usable machine id file,
 * else random bytes. With persist it writes a new id back, so that later calls find it first.
 * HasStableSource tries the first two sources and writes nothing.
 */
#include "engine/DeviceId.h"

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/AtomicFile.h"

#include <mbedtls/sha256.h>

#include <algorithm>
#include <optional>
#include <random>

namespace Engine {
namespace {

constexpr std::size_t IdLength = 32;
// Changing this changes every player's device identifier, and so loses their progress.
constexpr std::string_view HashSalt = "RoachRelay device identifier v1:";

bool IsHexId(std::string_view s, std::size_t length) {
    return s.size() == length && std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string Trim(std::string s) {
    auto isSpace = [](unsigned char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!s.empty() && isSpace(static_cast<unsigned char>(s.back())))
        s.pop_back();
    std::size_t start = 0;
    while (start < s.size() && isSpace(static_cast<unsigned char>(s[start])))
        ++start;
    return s.substr(start);
}

std::string Hex(const unsigned char* bytes, std::size_t n) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        // High nibble first: byte 0x3f becomes "3f", so n bytes give 2n digits.
        out += Digits[bytes[i] >> 4];
        out += Digits[bytes[i] & 0xf];
    }
    return out;
}

std::optional<std::string> ReadSmall(const std::filesystem::path& file) {
    std::string bytes, error;
    // The 256-byte cap leaves ample room for an id and its newline; a missing, unreadable or
    // longer file gives nullopt.
    if (ReadFileLimited(file, 256, bytes, error) != ReadStatus::Ok)
        return std::nullopt;
    return Trim(std::move(bytes));
}

std::optional<std::string> StoredId(const std::filesystem::path& dataDir) {
    auto text = ReadSmall(dataDir / DeviceId::FileName);
    if (text && IsHexId(*text, IdLength))
        return text;
    return std::nullopt;
}

std::optional<std::string> MachineHash(const std::vector<std::filesystem::path>& machineIdFiles) {
    for (const auto& file : machineIdFiles) {
        auto id = ReadSmall(file);
        // "uninitialized" and the like appear during a first boot: not an id.
        if (!id || !IsHexId(*id, 32))
            continue;
        std::string input = std::string(HashSalt) + *id;
        unsigned char digest[32];
        mbedtls_sha256_ret(reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest, 0);
        // Only the first 16 of the 32 digest bytes are used, which gives the 32 digits StoredId
        // demands when the id is read back.
        return Hex(digest, IdLength / 2);
    }
    return std::nullopt;
}

std::string RandomId() {
    std::random_device device;
    unsigned char bytes[IdLength / 2];
    for (auto& b : bytes)
        b = static_cast<unsigned char>(device() & 0xff);
    return Hex(bytes, sizeof bytes);
}

} // namespace

std::vector<std::filesystem::path> DeviceId::SystemMachineIdFiles() {
    return {"/etc/machine-id", "/var/lib/dbus/machine-id"};
}

std::string DeviceId::Get() {
    return Resolve(Paths::DataDir());
}

bool DeviceId::HasStableSource(const std::filesystem::path& dataDir,
                               const std::vector<std::filesystem::path>& machineIdFiles) {
    return StoredId(dataDir) || MachineHash(machineIdFiles);
}

std::string DeviceId::Resolve(const std::filesystem::path& dataDir, bool persist,
                              const std::vector<std::filesystem::path>& machineIdFiles) {
    if (auto stored = StoredId(dataDir))
        return *stored;

    std::filesystem::path file = dataDir / FileName;
    std::error_code ec;
    // StoredId has already refused this file, so if it exists it is unreadable, too long or holds
    // no valid id.
    bool damaged = std::filesystem::exists(file, ec);
    auto hashed = MachineHash(machineIdFiles);
    std::string id = hashed ? *hashed : RandomId();
    // Without persist the disk stays untouched, and a random id would differ on the next call.
    if (!persist)
        return id;

    if (damaged) {
        std::string error;
        std::filesystem::path moved = MoveAside(file, error);
        Log::Warning(
            "Device identifier file " + file.string() + " is damaged" +
            (moved.empty() ? " and could not be kept aside: " + error : "; kept as " + moved.string()));
        // A file that could not be moved is left as it is, since the write below would replace it;
        // the id then goes unsaved.
        if (moved.empty())
            return id;
    }
    auto result = WriteFileAtomically(file, id + "\n");
    // A hashed id comes out the same next time from the same machine id, so only a lost random one
    // costs progress.
    if (!result.error.empty())
        Log::Warning("Device identifier not kept: " + result.error +
                     (hashed ? "" : "; saved progress will not be found after a restart"));
    return id;
}

} // namespace Engine
