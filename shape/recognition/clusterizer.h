// Stroke clustering: strokes that lie close together and were drawn close together in time form one
// group, and each group runs through the linearizer (and the processor tree behind it) on its own.
#ifndef SHAPE_RECOGNITION_CLUSTERIZER_H
#define SHAPE_RECOGNITION_CLUSTERIZER_H

#include "shape/recognition/stage_interfaces.h"

namespace NRR {

// r grown by m on every side; the all-zero rectangle when that would turn it inside out or flat (a
// negative margin) or is NaN.
RectF inflated(const RectF& r, float m);

namespace Recognition {
namespace Preprocessing {

class ClusterizerSimpleGeometry : public IClusterizer {
public:
    // clusterMargin: the margin around each stroke, in centimetres.
    ClusterizerSimpleGeometry(const boost::shared_ptr<ILinearizer>& next, float clusterMargin);

    // The results of every cluster, in cluster order; always a new list.
    RecognitionResultsPtr clusterize(const VectorPointFVectors& strokes, const RecognitionContext& context) override;

    const boost::shared_ptr<ILinearizer>& getNext() const { return next; }
    float getClusterMargin() const { return clusterMargin; }

    // The clusters as ascending stroke indexes, in output order (the grouping clusterize uses).
    static std::vector<std::vector<unsigned>> groupStrokes(const RawStrokes& strokes, float marginPixels);

private:
    boost::shared_ptr<ILinearizer> next;
    float clusterMargin;
};

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_CLUSTERIZER_H
