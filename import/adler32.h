#pragma once

#include <cstddef>
#include <cstdint>

// The Adler-32 checksum of size bytes continued from adler (1 for none yet), as zlib's adler32
// gives it, summed 16 bytes at a time where the processor can.
uint32_t Adler32(uint32_t adler, const uint8_t* data, size_t size);
