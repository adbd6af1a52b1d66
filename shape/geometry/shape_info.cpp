// ShapeInfo's private record and its forwarding to the shared geometry object.
#include "shape/geometry/shape_info.h"

#include <functional>
#include <utility>

#include "shape/geometry/shape_properties_factory.h"

namespace NRR {
namespace Recognition {

// Keeps a shape's type, relevance and trace in a record owned by one ShapeInfo, and its geometry
// in an object that copies share. Queries and edits of points, bounds and angle go through to that
// object, so turning one copy or replacing its points shows in the others, while type, relevance
// and trace stay separate. clone is the way to get independent geometry. The pointer may be null,
// and the forwarding methods then return an empty or zero result or do nothing.
struct ShapeInfoPrivate {
    ShapePropertiesPtr properties;
    ShapeType type = ShapeType::Unknown;
    float relevance = 0.0f;
    std::string trace;
    // What getRecognizedPointsByRef hands out when there is no geometry: private to this record, so a
    // caller writing through it can touch no other shape.
    PointFVector noPoints;
};

const float ShapeInfo::DefaultRelevance = 1.0f;
const float ShapeInfo::DefaultAxisTolerance = 0.2617994f;

ShapeInfo::ShapeInfo() : d(new ShapeInfoPrivate)
{
    d->properties = ShapePropertiesFactory::create(ShapeType::Unknown, PointFVector());
}

ShapeInfo::ShapeInfo(ShapeType type, const PointFVector& points, float relevance) : d(new ShapeInfoPrivate)
{
    d->properties = ShapePropertiesFactory::create(type, points);
    d->type = type;
    d->relevance = relevance;
}

ShapeInfo::ShapeInfo(ShapeType type, const PointFVector& points, float angle, float relevance)
    : d(new ShapeInfoPrivate)
{
    d->properties = ShapePropertiesFactory::createWithAngle(type, points, angle);
    d->type = type;
    d->relevance = relevance;
}

ShapeInfo::ShapeInfo(ShapeType type, const RectF& rect, float relevance) : d(new ShapeInfoPrivate)
{
    d->properties = ShapePropertiesFactory::createInRect(type, rect);
    d->type = type;
    d->relevance = relevance;
}

ShapeInfo::ShapeInfo(const ShapeInfo& other) : d(new ShapeInfoPrivate)
{
    d->properties = other.d->properties;
    d->type = other.d->type;
    d->relevance = other.d->relevance;
    d->trace = other.d->trace;
}

ShapeInfo& ShapeInfo::operator=(const ShapeInfo& other)
{
    // The copy is complete before this record is touched, so an exception leaves the shape
    // unchanged and self-assignment works; the old record is freed with the temporary.
    ShapeInfo copy(other);
    swap(copy);
    return *this;
}

ShapeInfo::~ShapeInfo() { delete d; }

void ShapeInfo::swap(ShapeInfo& other) noexcept { std::swap(d, other.d); }

ShapeInfo ShapeInfo::clone() const
{
    // The copy first shares the geometry, then gets its own. Unlike an ordinary copy, a clone
    // starts with an empty trace.
    ShapeInfo result(*this);
    result.d->trace.clear();
    if (d->properties) {
        result.d->properties = d->properties->clone();
    }
    return result;
}

ShapeType ShapeInfo::getShapeType() const { return d->type; }
float ShapeInfo::getRelevance() const { return d->relevance; }
void ShapeInfo::setRelevance(float relevance) { d->relevance = relevance; }
std::string ShapeInfo::getTrace() const { return d->trace; }
void ShapeInfo::setTrace(const std::string& trace) { d->trace = trace; }

std::string ShapeInfo::shapeTypeToString() const { return d->properties ? d->properties->name() : std::string(); }

std::string ShapeInfo::nameByType(ShapeType type) { return shapeTypeName(type); }

// A known type is enough even without points, and points are enough even when the type is Unknown.
bool ShapeInfo::isValid() const
{
    return d->type != ShapeType::Unknown || (d->properties && !d->properties->getPoints().empty());
}

PointFVector ShapeInfo::getRecognizedPoints() const
{
    return d->properties ? d->properties->getPoints() : PointFVector();
}

// The reference leads into the shared geometry, so it follows later changes made through any copy
// of this shape.
const PointFVector& ShapeInfo::getRecognizedPointsByRef() const
{
    return d->properties ? d->properties->getPoints() : d->noPoints;
}

void ShapeInfo::setRecognizedPoints(const PointFVector& points)
{
    if (d->properties) {
        d->properties->setPoints(points);
    }
}

RectF ShapeInfo::getBounds() const { return d->properties ? d->properties->getBounds() : RectF(); }
bool ShapeInfo::isClosedShape() const { return d->properties && d->properties->isClosedShape(); }
bool ShapeInfo::isComplexShape() const { return d->properties && d->properties->isComplexShape(); }
float ShapeInfo::getLength() const { return d->properties ? d->properties->length() : 0.0f; }
float ShapeInfo::angle() const { return d->properties ? d->properties->angle() : 0.0f; }

void ShapeInfo::setAngle(float angle, const PointF& centre)
{
    if (d->properties) {
        d->properties->setAngle(angle, centre);
    }
}

bool ShapeInfo::adjustToAxis(float tolerance) { return d->properties && d->properties->adjustToAxis(tolerance); }

VectorPointFVectors ShapeInfo::generatePoints(int count) const
{
    if (!d->properties) {
        return VectorPointFVectors();
    }
    // A negative count becomes 0; a plain conversion would wrap it to a huge unsigned number.
    return d->properties->generatePoints(count < 0 ? 0u : static_cast<unsigned>(count));
}

// Relevance must match exactly, while the trace is ignored. Without geometry the result is false,
// even for a shape compared with itself.
bool ShapeInfo::compare(const ShapeInfo& a, const ShapeInfo& b)
{
    return a.d->properties && b.d->properties && ShapePropertiesBase::compare(*a.d->properties, *b.d->properties) &&
           a.d->relevance == b.d->relevance;
}

bool ShapeInfo::operator<(const ShapeInfo& other) const
{
    // Orders by the address of the geometry, not by content: copies sharing it are equivalent, a
    // clone is not. std::less gives a total order even for unrelated pointers, which a plain <
    // does not promise.
    return std::less<const ShapePropertiesBase*>()(d->properties.get(), other.d->properties.get());
}

const ShapePropertiesPtr& ShapeInfo::properties() const { return d->properties; }

}  // namespace Recognition
}  // namespace NRR
