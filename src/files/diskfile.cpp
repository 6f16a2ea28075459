// The game's files on disk, without any picture library: telling a PNG and a save by their
// first bytes and chunk names, reading a whole file, and writing one whole or not at all. The
// runner built for the browser's node compiles this alone (libpng is not to be had there).
#include "files/savefile.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace wh::files {

namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

} // namespace

bool looksLikePng(std::span<const uint8_t> file) {
    return file.size() >= kPngSignature.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), file.begin());
}

bool hasSaveChunk(std::span<const uint8_t> file) {
    if (!looksLikePng(file)) {
        return false;
    }
    // The chunks' names at their places: length (4 bytes), type (4), data, CRC (4).
    constexpr size_t kChunkFrame = 12;
    size_t at = kPngSignature.size();
    while (file.size() - at >= kChunkFrame) {
        const size_t length = (size_t{file[at]} << 24) | (size_t{file[at + 1]} << 16) |
                              (size_t{file[at + 2]} << 8) | size_t{file[at + 3]};
        const std::string_view type(reinterpret_cast<const char*>(file.data() + at + 4), 4);
        if (type == kSaveChunk) {
            return true;
        }
        if (type == "IDAT" || type == "IEND" || length > file.size() - at - kChunkFrame) {
            return false; // the save's chunk comes before the pixels
        }
        at += kChunkFrame + length;
    }
    return false;
}

std::string readFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        return path + " is a folder, not a file";
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "cannot open " + path + ": " + std::strerror(errno);
    }
    std::vector<uint8_t> data;
    char buf[1 << 16];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        if (data.size() + static_cast<size_t>(in.gcount()) > kMaxFileBytes) {
            return path + " is larger than any file the game reads";
        }
        data.insert(data.end(), buf, buf + in.gcount());
    }
    if (in.bad()) {
        return "cannot read " + path;
    }
    bytes = std::move(data);
    return {};
}

std::string writeFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    namespace fs = std::filesystem;
    const std::string part = path + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (f == nullptr) {
        return "cannot write " + part + ": " + std::strerror(errno);
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    const int writeError = errno;
    // On the disk before the rename, so a crash never leaves the name holding a short file.
    if (std::fflush(f) != 0 || !written || fsync(fileno(f)) != 0) {
        const int e = written ? errno : writeError;
        std::fclose(f);
        std::remove(part.c_str());
        return "cannot write " + path + ": " + std::strerror(e);
    }
    if (std::fclose(f) != 0) {
        const int e = errno;
        std::remove(part.c_str());
        return "cannot write " + path + ": " + std::strerror(e);
    }
    std::error_code ec;
    fs::rename(part, path, ec);
    if (ec) {
        std::remove(part.c_str());
        return "cannot replace " + path + ": " + ec.message();
    }
    return {};
}

} // namespace wh::files
