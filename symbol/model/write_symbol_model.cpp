// Writes the model tables that the library compiles in from the committed tables file:
// write_symbol_model <symbol_tables.bin> <output.cpp>.
#include <fstream>
#include <iostream>
#include <string>

#include "symbol/model/symbol_model_data.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: write_symbol_model <symbol_tables.bin> <output.cpp>\n";
    return 2;
  }
  symbol_model::SymbolModelData model;
  std::string error;
  if (!symbol_model::readTables(argv[1], &model, &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::ofstream out(argv[2]);
  symbol_model::writeSource(model, false, out);
  return out.good() ? 0 : 1;
}
