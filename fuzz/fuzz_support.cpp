/*
 * Resolves the asset folder at run time, with a compiled-in path as fallback.
 */
#include <cstdlib>

#include "fuzz/fuzz_targets.h"

const char* FuzzAssetRoot() {
  const char* root = std::getenv("TANKARENA_ASSETS");
  return root != nullptr ? root : TANKARENA_FUZZ_ASSETS;
}
