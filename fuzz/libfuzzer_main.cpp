// libFuzzer's entry, bound to one target by the FUZZ_ENTRY definition of its build.
#include "fuzz/fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return FUZZ_ENTRY(data, size);
}
