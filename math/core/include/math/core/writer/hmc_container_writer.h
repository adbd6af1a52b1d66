// Writer of the model container "hwr_equation.dat": the 44-byte header that locates the model blocks,
// then the blocks themselves, each starting on a 4-byte boundary. Tests assemble small containers with
// it; training assembles the shipped one from the committed blocks.
#ifndef MATH_CORE_WRITER_HMC_CONTAINER_WRITER_H
#define MATH_CORE_WRITER_HMC_CONTAINER_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include "math/core/hmc_engine.h"

namespace hmc {

// The blocks as their writers return them (32-bit words). An empty block is left out and its header
// word is 0; the recognition library always follows the header.
struct ContainerBlocks {
  std::vector<uint32_t> library;   // mhw::writeRecogLibrary
  std::vector<uint32_t> gmm;       // hmc::writeGmmBlock
  std::vector<uint32_t> relation;  // mhw::writeRelationModel
  std::vector<uint32_t> dbn;       // mhw::writeDbn
  uint32_t buildId[5] = {};        // header words 5-9, which the engine never reads (see setBuildId)
  uint32_t word10 = 0;             // header word 10; the engine keeps its low 16 bits. Nothing reads them,
                                   // so the shipped container leaves it 0.
};

// The model build id in header words 5-9: the 20 bytes of the source commit the blocks were trained
// from (its 40 hex digits in order, the first byte lowest in word 5). False, leaving the words as
// they were, for anything but 40 hex digits.
bool setBuildId(ContainerBlocks* blocks, const std::string& commitHex);

// The container in words (so that it starts 4-aligned in memory), little-endian: header, library,
// symbol GMM, relation model, DBN.
std::vector<uint32_t> writeContainer(const ContainerBlocks& blocks);

// The header that writeContainer puts first.
HMC_DATA_HEADER containerHeader(const ContainerBlocks& blocks);

// Writes the container to a file; false when the file cannot be written whole.
bool writeContainerFile(const std::string& path, const ContainerBlocks& blocks);

}  // namespace hmc

#endif  // MATH_CORE_WRITER_HMC_CONTAINER_WRITER_H
