#pragma once

#include <cstdint>
#include <span>

// The CRC-32 that PNG chunks and zlib streams carry (the reflected polynomial 0xEDB88320), as
// zlib's crc32() computes it, continued from crc: Crc32(Crc32(0, a), b) == Crc32(0, a + b).
// On x86-64 processors with carry-less multiplication it folds 64 bytes a step, several times
// faster than zlib's tables, which matters because every picture is checked whole.
uint32_t Crc32(uint32_t crc, std::span<const unsigned char> bytes);
