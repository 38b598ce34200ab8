#pragma once

#include <string_view>

// Stops the fuzzer on a broken property: prints where and what, then aborts, so that libFuzzer
// saves the input as a crash file.
[[noreturn]] void FailFuzzCheck(const char* file, int line, const char* condition,
                                std::string_view detail);

#define FUZZ_CHECK(condition, detail)                                        \
  do {                                                                       \
    if (!(condition)) FailFuzzCheck(__FILE__, __LINE__, #condition, detail); \
  } while (false)
