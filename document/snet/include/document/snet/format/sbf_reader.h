// Reads one network from a stream in the "sbf" model format into a chain of layers. A model stream
// may hold several networks back to back: each read leaves the stream just behind its network.
#ifndef DOCUMENT_SNET_FORMAT_SBF_READER_H
#define DOCUMENT_SNET_FORMAT_SBF_READER_H

#include <istream>
#include <memory>
#include <string>

#include "document/snet/common/matrix.h"
#include "document/snet/common/vector.h"
#include "document/snet/layer/layer.h"

namespace snet {
namespace format {

class SbfReader {
 public:
  enum ErrorCode {
    EC_OK = 0,
    EC_STREAM_NOT_GOOD = 1,  // the stream was not good when read() was called; nothing was read
    EC_SHORT_READ = 2,       // the stream ended (or failed) early, or a size exceeds what is left
    EC_BAD_STRUCTURE = 3,    // not "sbf", or recurrent records that do not make one layer
    EC_BAD_VERSION = 4,
    EC_BAD_RECORD = 5,       // an unknown record type
    EC_BAD_SHAPE = 6,        // weights whose shapes do not fit each other or the layer before
    EC_NO_LAYERS = 7,        // a network without layers, which could not be evaluated
  };

  // Reads one network. On success network holds a new CompositeLayer, name the network's name and
  // error EC_OK. On failure network is unchanged; name has been replaced if the header was read.
  static bool read(std::istream& in, std::string& name, std::shared_ptr<layer::Layer>& network,
                   ErrorCode& error);
  // Reads rows, columns and the row-major values, resizing m to them.
  static bool readMatrix(std::istream& in, common::Matrix& m, ErrorCode& error);
  // Reads a length and the values, resizing v to it.
  static bool readVector(std::istream& in, common::Vector& v, ErrorCode& error);
};

}  // namespace format
}  // namespace snet

#endif  // DOCUMENT_SNET_FORMAT_SBF_READER_H
