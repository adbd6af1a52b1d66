// Writes the hand-built layout model to the file named on the command line, for the Java tests.
#include <fstream>
#include <iostream>

#include "document/tests/layout_models.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_layout_model FILE\n";
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  const std::string model = layout_models::model();
  out.write(model.data(), static_cast<std::streamsize>(model.size()));
  return out ? 0 : 1;
}
