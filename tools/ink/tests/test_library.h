// The glyph library built once from the installed fonts for every test that draws ink.
#ifndef TOOLS_INK_TESTS_TEST_LIBRARY_H
#define TOOLS_INK_TESTS_TEST_LIBRARY_H

#include <gtest/gtest.h>

#include <string>

#include "tools/ink/glyph_library.h"

namespace ink {

inline const GlyphLibrary& testLibrary() {
  static const GlyphLibrary lib = [] {
    std::string error;
    auto loaded = GlyphLibrary::load(defaultFontPaths(), &error);
    if (!loaded) ADD_FAILURE() << error;
    return loaded ? std::move(*loaded) : GlyphLibrary{};
  }();
  return lib;
}

}  // namespace ink

#endif  // TOOLS_INK_TESTS_TEST_LIBRARY_H
