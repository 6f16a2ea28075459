// A file's identity by its content: SHA-256, as 64 lowercase hex digits. A save names the save
// its world was opened from this way, and so does the server that stores saves under it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace wh::session {

inline constexpr size_t kContentHashDigits = 64;

std::string contentHash(std::span<const uint8_t> bytes);

// True for 64 lowercase hex digits: what a content hash reads as.
bool isContentHash(std::string_view text);

} // namespace wh::session
