// NRR::Recognition::RecognitionResult, one group of candidate shapes and the indexes of the input
// strokes they were made from; the unit of every result list the recognizer passes around.
#ifndef SHAPE_RECOGNITION_RECOGNITION_RESULT_H
#define SHAPE_RECOGNITION_RECOGNITION_RESULT_H

#include <vector>

#include <boost/shared_ptr.hpp>

#include "shape/geometry/point_vector.h"
#include "shape/geometry/shape_info.h"

namespace NRR {
namespace Recognition {

class RecognitionResult {
public:
    RecognitionResult() = default;
    RecognitionResult(const ShapeInfoVector& infos, const SizeTVector& indexes)
        : shapeInfos(infos), indexesOfGestures(indexes)
    {
    }

    ShapeInfoVector& getShapeInfos() { return shapeInfos; }
    const ShapeInfoVector& getShapeInfos() const { return shapeInfos; }
    SizeTVector& getIndexesOfGestures() { return indexesOfGestures; }
    const SizeTVector& getIndexesOfGestures() const { return indexesOfGestures; }

    ShapeInfoVector shapeInfos;
    SizeTVector indexesOfGestures;
};

using RecognitionResults = std::vector<RecognitionResult>;
using RecognitionResultsPtr = boost::shared_ptr<RecognitionResults>;

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_RECOGNITION_RESULT_H
