/*
 * Stores rendered samples as binary files and gives them back only when every check passes. A file
 * holds the magic, the hash, the sample rate, the sample count, the samples and a checksum, in the
 * byte order of the machine; read() and write() must agree on that order. The constructor tests
 * once whether the folder can be written, and enabled_ then decides whether either does anything.
 * Failures are not reported to the caller: a failed read is a miss, and a failed write leaves the
 * clip to be rendered another time.
 */
#include "platform/audio/ClipCache.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/audio/Synth.h"
#include "platform/engine/Log.h"

namespace pb {
namespace {

// read() demands exactly these bytes, so a change of file layout needs a new value here to make
// old files miss.
constexpr char kMagic[8] = {'P', 'B', 'C', 'L', 'I', 'P', '0', '1'};
constexpr const char* kSuffix = ".pbclip";

// 64-bit FNV-1a over the raw bytes of the samples. It detects damage by accident, not deliberate
// changes.
uint64_t checksum(const std::vector<int16_t>& samples) {
    uint64_t h = 0xcbf29ce484222325ull;
    const auto* p = reinterpret_cast<const unsigned char*>(samples.data());
    for (size_t i = 0; i < samples.size() * sizeof(int16_t); ++i) {
        h ^= p[i];
        h *= 0x100000001b3ull;
    }
    return h;
}

// Clip names carry characters such as '+' that not every file system likes.
std::string safeName(const std::string& name) {
    std::string s = name;
    for (char& c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_'))
            c = '_';
    return s;
}

// Always 16 digits, padded with zeros, plus the terminator in buf; the length test in write()
// relies on this width.
std::string hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

}  // namespace

ClipCache::ClipCache(std::filesystem::path dir) : dir_(std::move(dir)) {
    if (dir_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    const auto probe = dir_ / ".write-test";
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        // An existing folder is not an error for create_directories, so the cache is on when the
        // folder is there and the probe file takes a byte.
        enabled_ = static_cast<bool>(out << 'x') && !ec;
    }
    std::filesystem::remove(probe, ec);
    if (!enabled_) Log::info("AUDIO CACHE OFF: cannot write " + dir_.string());
}

std::filesystem::path ClipCache::pathFor(const std::string& name, uint64_t hash) const {
    // For example, name "a+b" with hash 255 gives "a_b-00000000000000ff.pbclip".
    return dir_ / (safeName(name) + "-" + hex(hash) + kSuffix);
}

std::optional<std::vector<int16_t>> ClipCache::read(const std::string& name, uint64_t hash,
                                                    size_t expectedSamples) const {
    if (!enabled_) return std::nullopt;
    std::ifstream in(pathFor(name, hash), std::ios::binary);
    if (!in) return std::nullopt;
    char magic[8];
    uint64_t storedHash = 0, count = 0, sum = 0;
    uint32_t rate = 0;
    in.read(magic, sizeof magic);
    in.read(reinterpret_cast<char*>(&storedHash), sizeof storedHash);
    in.read(reinterpret_cast<char*>(&rate), sizeof rate);
    in.read(reinterpret_cast<char*>(&count), sizeof count);
    // The header is checked before the samples are allocated, so a damaged count cannot ask for a
    // huge buffer.
    if (!in || std::memcmp(magic, kMagic, sizeof magic) != 0 || storedHash != hash ||
        rate != Synth::kSampleRate || count != expectedSamples)
        return std::nullopt;
    std::vector<int16_t> samples(count);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(count * sizeof(int16_t)));
    in.read(reinterpret_cast<char*>(&sum), sizeof sum);
    if (!in || sum != checksum(samples)) return std::nullopt;
    // peek() sets the end-of-file flag only if nothing follows the checksum.
    in.peek();
    if (!in.eof()) return std::nullopt;  // trailing bytes: not a file we wrote
    return samples;
}

void ClipCache::write(const std::string& name, uint64_t hash,
                      const std::vector<int16_t>& samples) const {
    if (!enabled_) return;
    const auto path = pathFor(name, hash);
    // Kept in the same folder as the final file, so the rename does not cross file systems.
    const auto tmp = path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        const uint32_t rate = Synth::kSampleRate;
        const uint64_t count = samples.size();
        const uint64_t sum = checksum(samples);
        out.write(kMagic, sizeof kMagic);
        out.write(reinterpret_cast<const char*>(&hash), sizeof hash);
        out.write(reinterpret_cast<const char*>(&rate), sizeof rate);
        out.write(reinterpret_cast<const char*>(&count), sizeof count);
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(count * sizeof(int16_t)));
        out.write(reinterpret_cast<const char*>(&sum), sizeof sum);
        if (!out) return;
    }
    std::error_code ec;
    // Written aside and renamed, so a crash never leaves half a clip under the real name.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        // The cleanup below is skipped as well, so files from earlier hashes stay when the new one
        // could not be put in place.
        std::filesystem::remove(tmp, ec);
        return;
    }
    const std::string prefix = safeName(name) + "-";
    // The exact length of a cache file name: for "click" it is 6 + 16 + 7 = 29. Together with the
    // prefix and suffix tests it keeps other files from being deleted.
    const size_t fullLength = prefix.size() + 16 + std::strlen(kSuffix);
    for (const auto& f : std::filesystem::directory_iterator(dir_, ec)) {
        const std::string file = f.path().filename().string();
        if (file.size() == fullLength && file.rfind(prefix, 0) == 0 && f.path() != path &&
            f.path().extension() == kSuffix)
            std::filesystem::remove(f.path(), ec);
    }
}

}  // namespace pb
