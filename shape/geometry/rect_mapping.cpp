// The six numbers of a rectangle-to-rectangle mapping.
#include "rect_mapping.h"

namespace NRR {
namespace RecognitionAlgorithms {

// Stores the source centre negated, so map can shift to it by adding, then scale and add the
// target centre: source 0..10 onto target 20..40 gives -5, 2 and 30, so x = 10 lands on 40.
RectMapping::RectMapping(const RectF& source, const RectF& target)
    : targetCentreX((target.left() + target.right()) / 2), targetCentreY((target.top() + target.bottom()) / 2),
      minusSourceCentreX(-(source.left() + source.right()) / 2), minusSourceCentreY(-(source.top() + source.bottom()) / 2),
      scaleX((target.right() - target.left()) / (source.right() - source.left())),
      scaleY((target.bottom() - target.top()) / (source.bottom() - source.top()))
{
}

}  // namespace RecognitionAlgorithms
}  // namespace NRR
