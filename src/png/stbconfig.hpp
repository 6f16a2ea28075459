// How the game builds Debian's stb_image, the same in every file that includes it: the PNG reader
// and its inflater only, nothing that reads files.
#pragma once

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
