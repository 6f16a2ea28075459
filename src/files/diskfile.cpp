// The game's files on disk, without any picture library: telling a PNG and a save by their
// first bytes and chunk names, reading a whole file of bounded size, and writing one whole or
// not at all (and clearing away what a game killed while writing left). The
// runner built for the browser's node compiles this alone (libpng is not to be had there).
#include "files/savefile.hpp"

#include "session/numbers.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wh::files {

namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kReadStep = size_t{1} << 16; // what a file of unknown size is read in at first
// The new file written beside the one it replaces ends so; a few names are tried when earlier
// ones are taken, and it is made as any new file is (the umask applies).
constexpr std::string_view kPartSuffix = ".part";
constexpr int kPartAttempts = 16;
constexpr mode_t kNewFileMode = 0666;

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
        // Every header up to IEND, as the decoder finds the chunk anywhere before it, before or
        // after the pixels; only the headers are read, so this stays cheap.
        if (type == "IEND" || length > file.size() - at - kChunkFrame) {
            return false;
        }
        at += kChunkFrame + length;
    }
    return false;
}

namespace {

// One read(2), again when a signal interrupts it.
ssize_t readSome(int fd, void* into, size_t n) {
    for (;;) {
        const ssize_t got = ::read(fd, into, n);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

// Reads the file into `bytes` (a byte vector or a string): see readFile.
template <typename Bytes> std::string readWhole(const std::string& path, Bytes& bytes, size_t cap) {
    // Opened without waiting: a FIFO or a device named as a file would otherwise hold the game
    // until something writes to it. Only a regular file is read, and no more of it than `cap`.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return "cannot open " + session::quoted(path) + ": " + std::strerror(errno);
    }
    const auto fail = [fd](std::string why) {
        ::close(fd);
        return why;
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        return fail("cannot read " + session::quoted(path) + ": " + std::strerror(errno));
    }
    if (S_ISDIR(st.st_mode)) {
        return fail(session::quoted(path) + " is a folder, not a file");
    }
    if (!S_ISREG(st.st_mode)) {
        return fail(session::quoted(path) + " is not a regular file");
    }
    const std::string tooLarge =
        session::quoted(path) + " is larger than the " + std::to_string(cap) + " bytes it may be";
    if (static_cast<uint64_t>(st.st_size) > cap) {
        return fail(tooLarge);
    }
    // Read to the end rather than to the size seen: the file may be growing or shrinking. The
    // size seen is read into room of its own, and only what comes after it makes the room grow,
    // so a file as large as the cap never takes twice its size: once the room is full, one byte
    // more says whether there is more.
    Bytes data(static_cast<size_t>(st.st_size), 0);
    size_t have = 0;
    for (;;) {
        uint8_t probe[1];
        const bool full = have == data.size();
        if (full && data.size() > cap) {
            return fail(tooLarge);
        }
        const ssize_t n = full ? readSome(fd, probe, sizeof probe)
                               : readSome(fd, data.data() + have, data.size() - have);
        if (n < 0) {
            return fail("cannot read " + session::quoted(path) + ": " + std::strerror(errno));
        }
        if (n == 0) {
            break;
        }
        if (full) {
            data.resize(std::min(cap + 1, std::max(data.size() * 2, kReadStep)));
            data[have] = static_cast<typename Bytes::value_type>(probe[0]);
        }
        have += static_cast<size_t>(n);
    }
    ::close(fd);
    if (have > cap) {
        return tooLarge;
    }
    data.resize(have);
    bytes = std::move(data);
    return {};
}

} // namespace

std::string readFile(const std::string& path, std::vector<uint8_t>& bytes, size_t cap) {
    return readWhole(path, bytes, cap);
}

std::string readFile(const std::string& path, std::string& text, size_t cap) {
    return readWhole(path, text, cap);
}

std::string writeFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    // A name of its own beside `path` (PATH.PID-N.part), so two games, or two writes of one
    // game, never share one; locked while it exists, so removeStaleParts can tell it from one a
    // killed game left. Made with the permissions any new file gets, as `path` would be.
    static std::atomic<uint64_t> written{0};
    std::string part;
    int fd = -1;
    for (int attempt = 0; attempt < kPartAttempts && fd < 0; ++attempt) {
        part = path + "." + std::to_string(::getpid()) + "-" + std::to_string(written++) +
               std::string(kPartSuffix);
        fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, kNewFileMode);
        if (fd < 0 && errno != EEXIST) {
            break; // a name left by an earlier game of the same number is skipped; else give up
        }
    }
    if (fd < 0) {
        return "cannot write " + session::quoted(path) + ": " + std::strerror(errno);
    }
    const auto fail = [fd, &part](const char* doing, const std::string& what, int e) {
        ::close(fd);
        ::unlink(part.c_str());
        return std::string(doing) + " " + session::quoted(what) + ": " + std::strerror(e);
    };
    if (::flock(fd, LOCK_EX) != 0) {
        return fail("cannot write", path, errno);
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return fail("cannot write", path, errno);
        }
        done += static_cast<size_t>(n);
    }
    // On the disk before the rename, so a crash never leaves the name holding a short file.
    if (::fsync(fd) != 0) {
        return fail("cannot write", path, errno);
    }
    if (::rename(part.c_str(), path.c_str()) != 0) {
        return fail("cannot replace", path, errno);
    }
    ::close(fd); // the lock goes with it, on the file now named `path`
    return {};
}

void removeStaleParts(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.ends_with(kPartSuffix) || !it->is_regular_file(ec)) {
            continue;
        }
        const std::string part = it->path().string();
        const int fd = ::open(part.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            continue;
        }
        // A part still being written is locked by its writer; one that can be locked was left
        // by a game that ended between writing and renaming it.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(part.c_str());
        }
        ::close(fd);
    }
}

} // namespace wh::files
