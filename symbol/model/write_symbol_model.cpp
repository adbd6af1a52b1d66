// Writes the model tables that the library compiles in: write_symbol_model <output.cpp>. Until a
// trained model exists it writes the placeholder.
#include <fstream>
#include <iostream>

#include "symbol_model_data.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_symbol_model <output.cpp>\n";
    return 2;
  }
  std::ofstream out(argv[1]);
  symbol_model::writeSource(symbol_model::placeholder(), true, out);
  return out.good() ? 0 : 1;
}
