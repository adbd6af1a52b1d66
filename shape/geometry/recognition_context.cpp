// Recognition parameters and the availability rules of shape types.
#include "shape/geometry/recognition_context.h"

#include <algorithm>
#include <iterator>

#include <boost/make_shared.hpp>

namespace NRR {
namespace Recognition {

namespace {

// Holds the settings of one recognition run and answers which shape types it may use. Types are
// stored as the disabled set, so a list of enabled types is first turned into its complement.
// Contexts share that set when copied, and nothing here changes it once stored. A separate
// internal set can switch disabled types back on for recognition without making them available to
// callers.
boost::shared_ptr<const ShapeTypeSet> disabledFromEnabled(const ShapeTypeSet& enabled)
{
    auto disabled = boost::make_shared<ShapeTypeSet>();
    const ShapeTypeSet& all = allShapeTypes();
    std::set_difference(all.begin(), all.end(), enabled.begin(), enabled.end(),
                        std::inserter(*disabled, disabled->end()));
    // Unknown is the answer for strokes nothing explains; no caller can switch it off.
    disabled->erase(ShapeType::Unknown);
    return disabled;
}

}  // namespace

RecognitionContext::RecognitionContext(float ppi) : d(new RecognitionContextPrivate)
{
    d->ppi = ppi;
    d->disabledShapeTypes = boost::make_shared<ShapeTypeSet>(defaultDisabledShapeTypes());
}

RecognitionContext::RecognitionContext(float ppi, const ShapeTypeVector& enabledTypes, int recognitionMode)
    : RecognitionContext(ppi, ShapeTypeSet(enabledTypes.begin(), enabledTypes.end()), recognitionMode)
{
}

RecognitionContext::RecognitionContext(float ppi, const ShapeTypeSet& enabledTypes, int recognitionMode)
    : d(new RecognitionContextPrivate)
{
    d->ppi = ppi;
    d->disabledShapeTypes = disabledFromEnabled(enabledTypes);
    d->recognitionMode = recognitionMode;
}

// The internally enabled types are not carried over, so a copy starts without them; assignment
// clears them too, except on self-assignment.
RecognitionContext::RecognitionContext(const RecognitionContext& other) : d(new RecognitionContextPrivate)
{
    d->ppi = other.d->ppi;
    d->disabledShapeTypes = other.d->disabledShapeTypes;
    d->recognitionMode = other.d->recognitionMode;
}

RecognitionContext& RecognitionContext::operator=(const RecognitionContext& other)
{
    if (this != &other) {
        d->ppi = other.d->ppi;
        d->disabledShapeTypes = other.d->disabledShapeTypes;
        d->internallyEnabledShapeTypes.reset();
        d->recognitionMode = other.d->recognitionMode;
    }
    return *this;
}

RecognitionContext::~RecognitionContext() = default;

float RecognitionContext::getPPI() const { return d->ppi; }

int RecognitionContext::getRecognitionMode() const { return d->recognitionMode; }

// Internally enabled types are ignored here. An empty supported set means no restriction.
bool RecognitionContext::isShapeAvailable(ShapeType type) const
{
    if (d->disabledShapeTypes->count(type) != 0) {
        return false;
    }
    const ShapeTypeSet& supported = supportedShapeTypes();
    return supported.empty() || supported.count(type) != 0;
}

// Unlike isShapeAvailable, this accepts internally enabled types and doesn't consult the supported
// set.
bool RecognitionContext::shouldRecognize(ShapeType type) const
{
    if (d->disabledShapeTypes->count(type) == 0) {
        return true;
    }
    return d->internallyEnabledShapeTypes && d->internallyEnabledShapeTypes->count(type) != 0;
}

ShapeTypeSet RecognitionContext::getEnabledShapeTypes() const
{
    ShapeTypeSet enabled;
    const ShapeTypeSet& all = allShapeTypes();
    // The difference relies on both sets being walked in the same sorted order.
    std::set_difference(all.begin(), all.end(), d->disabledShapeTypes->begin(), d->disabledShapeTypes->end(),
                        std::inserter(enabled, enabled.end()));
    // Unknown is kept out of the disabled set built from enabled types, so it has to be removed
    // here.
    enabled.erase(ShapeType::Unknown);
    return enabled;
}

// Replaces the previous internal set as a whole; types from an earlier call don't accumulate.
void RecognitionContext::setInternallyEnabledShapeTypes(const ShapeTypeSet& types)
{
    d->internallyEnabledShapeTypes = boost::make_shared<ShapeTypeSet>(types);
}

}  // namespace Recognition
}  // namespace NRR
