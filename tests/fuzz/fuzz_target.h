// The entry of every fuzz target: libFuzzer calls it with each input, and the corpus
// tests call it with each file of a seed corpus.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
