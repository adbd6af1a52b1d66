// NRR::Recognition::RecognitionContext, the parameters of one recognition: pixels per inch, the
// recognition mode, the shape types the caller does not want, and the types that stages may still
// recognise internally (as parts of complex figures). Copies share the disabled set, which is never
// written after construction.
#ifndef SHAPE_GEOMETRY_RECOGNITION_CONTEXT_H
#define SHAPE_GEOMETRY_RECOGNITION_CONTEXT_H

#include <memory>
#include <set>

#include <boost/shared_ptr.hpp>

#include "shape/geometry/shape_type.h"

namespace NRR {
namespace Recognition {

using ShapeTypeSet = std::set<ShapeType>;

struct RecognitionContextPrivate {
    float ppi = 0.0f;  // pixels per inch of the stroke coordinates; 0 = unknown
    boost::shared_ptr<const ShapeTypeSet> disabledShapeTypes;           // never null
    boost::shared_ptr<const ShapeTypeSet> internallyEnabledShapeTypes;  // null when none
    int recognitionMode = 0;
};

class RecognitionContext {
public:
    // Disables the default-disabled types.
    explicit RecognitionContext(float ppi);
    // Disables every type but the enabled ones and Unknown.
    RecognitionContext(float ppi, const ShapeTypeVector& enabledTypes, int recognitionMode = 0);
    RecognitionContext(float ppi, const ShapeTypeSet& enabledTypes, int recognitionMode);
    // Shares the disabled set; the internally enabled set stays with the source.
    RecognitionContext(const RecognitionContext& other);
    RecognitionContext& operator=(const RecognitionContext& other);
    ~RecognitionContext();

    // As stored: 0 is not replaced here (see effectivePPI for the users' rule).
    float getPPI() const;
    int getRecognitionMode() const;
    // May a candidate of this type be reported: not disabled, and reportable.
    bool isShapeAvailable(ShapeType type) const;
    // Should an analyzer for this type run: not disabled, or enabled internally.
    bool shouldRecognize(ShapeType type) const;
    // All types minus the disabled ones, never Unknown.
    ShapeTypeSet getEnabledShapeTypes() const;
    void setInternallyEnabledShapeTypes(const ShapeTypeSet& types);

private:
    std::unique_ptr<RecognitionContextPrivate> d;
};

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_GEOMETRY_RECOGNITION_CONTEXT_H
