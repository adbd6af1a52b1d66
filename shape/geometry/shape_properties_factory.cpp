// The registry rows, by property class. A class added later adds its rows here; callers only ever see
// the three lookups.
#include "shape/geometry/shape_properties_factory.h"

#include <utility>
#include <vector>

#include "canonical_outlines.h"
#include "curve_properties.h"
#include "multi_stroke_properties.h"
#include "piecewise_outline_properties.h"
#include "shape/geometry/polyline_properties.h"

namespace NRR {
namespace Recognition {

namespace {

using Factory = ShapePropertiesFactory;
using Row = std::pair<ShapeType, Factory::Entry>;

// The type is bound at compile time, so the stored creators need just the points, or the points
// and an angle, when a lookup calls them. Leaving the generator null is how a row says the type
// has no outline to build from a rectangle; createInRect then returns a null pointer for it.
template <class Properties, ShapeType Type>
Row row(Factory::GeneratorFunction generator = nullptr)
{
    return Row(Type, {&createProperties<Properties, Type>, &createPropertiesWithAngle<Properties, Type>, generator});
}

// First and Second reach the points-only creator alone. The creator that takes an angle is the
// same one that row uses, so a type's pair has no effect on createWithAngle.
template <class Properties, ShapeType Type, unsigned First, unsigned Second>
Row rowWithPair(Factory::GeneratorFunction generator = nullptr)
{
    return Row(Type, {&createPropertiesWithPair<Properties, Type, First, Second>,
                      &createPropertiesWithAngle<Properties, Type>, generator});
}

// Classes that serve a single type fix it in their constructors, which take no type.
template <class Properties>
ShapePropertiesPtr createFixedType(const PointFVector& points)
{
    // The new object goes straight into the returned pointer, which owns it from then on.
    return ShapePropertiesPtr(new Properties(points));
}

// The two numbers are template arguments so that the function keeps the points-only signature
// through which create calls a creator. The constructor receives them after the points, as 32-bit
// unsigned values.
template <class Properties, unsigned First, unsigned Second>
ShapePropertiesPtr createFixedTypeWithPair(const PointFVector& points)
{
    return ShapePropertiesPtr(new Properties(points, std::uint32_t(First), std::uint32_t(Second)));
}

// Shared by fixedRow and fixedRowWithPair, so a class registered through either one needs a
// constructor taking points and an angle, even when its other constructor takes a pair.
template <class Properties>
ShapePropertiesPtr createFixedTypeWithAngle(const PointFVector& points, float angle)
{
    return ShapePropertiesPtr(new Properties(points, angle));
}

// Type is just the map key here. The creators never see it, so nothing in the row checks that the
// class really describes that type; pairing a class with the wrong key still compiles. There is no
// generator parameter, so a type registered this way cannot be made by createInRect.
template <class Properties, ShapeType Type>
Row fixedRow()
{
    return Row(Type, {&createFixedType<Properties>, &createFixedTypeWithAngle<Properties>, nullptr});
}

// As with fixedRow, the key and the class must be matched by hand. This form does accept a
// generator: Heart and Cube pass one, while Pie and FlowchartPredefinedProcess leave it null.
template <class Properties, ShapeType Type, unsigned First, unsigned Second>
Row fixedRowWithPair(Factory::GeneratorFunction generator = nullptr)
{
    return Row(Type, {&createFixedTypeWithPair<Properties, First, Second>, &createFixedTypeWithAngle<Properties>,
                      generator});
}

// Unknown has a row of its own, so create for Unknown builds a PolylineProperties instead of
// returning null. Radical is the one type in this group that carries a pair.
std::vector<Row> polylineRows()
{
    using P = PolylineProperties;
    using T = ShapeType;
    return {
        row<P, T::Unknown>(),
        row<P, T::Line>(&canonicalLine),
        row<P, T::Angle>(&canonicalAngle),
        rowWithPair<P, T::Radical, 2, 3>(),
        row<P, T::Sigma>(),
        row<P, T::LeftSquareBracket>(&canonicalLeftBracket),
        row<P, T::Tick>(&canonicalTick),
        row<P, T::Polyline>(),
    };
}

// A generator receives the point list and the rectangle but not the type, so types that share one
// are told apart only by the creator that runs afterwards. Rect and Square, for example, both
// start from canonicalRect, and nothing here makes the sides of a Square equal when the rectangle
// is not square.
std::vector<Row> closedPolygonRows()
{
    using P = ClosedPolygonProperties;
    using T = ShapeType;
    return {
        row<P, T::Rect>(&canonicalRect),
        rowWithPair<P, T::Star4, 0, 4>(&canonicalStar4),
        row<P, T::Star5>(),
        row<P, T::Star6>(),
        row<P, T::Cross>(&canonicalCross),
        row<P, T::LShape>(&canonicalLShape),
        row<P, T::Chevron>(&canonicalChevron),
        row<P, T::Hexagon>(&canonicalHexagon),
        row<P, T::Elongated_Hexagon>(&canonicalHexagon),
        row<P, T::Triangle>(&canonicalTriangle),
        row<P, T::Parallelogram>(&canonicalParallelogram),
        row<P, T::LeftArrow>(),
        row<P, T::LeftRightArrow>(),
        rowWithPair<P, T::ConcaveArrow, 0, 2>(),
        rowWithPair<P, T::Diamond, 0, 2>(&canonicalDiamond),
        row<P, T::Square>(&canonicalRect),
        rowWithPair<P, T::Trapezium, 1, 2>(&canonicalTrapezium),
        rowWithPair<P, T::Isosceles_Trapezium, 0, 1>(&canonicalIsoscelesTrapezium),
        rowWithPair<P, T::RightAngled_Trapezium, 1, 2>(&canonicalRightTrapezium),
        row<P, T::Pentagon>(),
        row<P, T::Pentagon_Equilateral>(),
        row<P, T::ConcaveFlag>(),
        row<P, T::Heptagon>(),
        row<P, T::SandGlass>(),
        row<P, T::Triangle_Equilateral>(&canonicalTriangle),
        row<P, T::Triangle_Isosceles>(&canonicalTriangle),
        row<P, T::Triangle_RightAngled>(&canonicalRightTriangle),
        row<P, T::Triangle_RightAngled_Isosceles>(&canonicalRightTriangle),
        row<P, T::Pentagram>(),
        rowWithPair<P, T::RectCallout, 1, 2>(),
        rowWithPair<P, T::ArrowCallout, 1, 2>(),
        row<P, T::QuadArrow>(),
        row<P, T::LeftRightTopArrow>(),
        row<P, T::Quadrilateral>(),
        row<P, T::NotchArrow>(),
        rowWithPair<P, T::RectCallout_Fusion, 1, 2>(),
        row<P, T::LeftArrow_Fusion>(),
        row<P, T::LeftRightArrow_Fusion>(),
        row<P, T::SnipCornerRectangle>(),
        row<P, T::Polygon>(),
    };
}

// Circle, Ellipse and Heart take their points from canonicalRect, so for createInRect these curve
// classes must be able to build themselves from that outline instead of from sampled curve points.
std::vector<Row> curveRows()
{
    using T = ShapeType;
    return {
        rowWithPair<EllipsePropertiesBase, T::Circle, 0, 1>(&canonicalRect),
        rowWithPair<EllipsePropertiesBase, T::Ellipse, 0, 1>(&canonicalRect),
        fixedRow<ArcProperties, T::Arc>(),
        fixedRow<CubicBezierCurveProperties, T::Cubic_Bezier_curve>(),
        fixedRowWithPair<HeartProperties, T::Heart, 0, 1>(&canonicalRect),
        fixedRow<EllipticArcProperties, T::Elliptic_Arc>(),
    };
}

// No row here has a generator, so createInRect returns null for every type of this group, while
// the other two lookups still work.
std::vector<Row> piecewiseOutlineRows()
{
    using T = ShapeType;
    return {
        fixedRow<MoonProperties, T::Moon>(),
        fixedRowWithPair<PieProperties, T::Pie, 0, 1>(),
        row<ChordProperties, T::Chord>(),
        row<ChordProperties, T::HalfCircle>(),
        row<FlowchartRoundedShapeProperties, T::FlowchartTerminator>(),
        row<FlowchartRoundedShapeProperties, T::FlowchartStoredData>(),
        fixedRow<FlowchartDelayProperties, T::FlowchartDelay>(),
        rowWithPair<OvalCalloutProperties, T::OvalCallout, 0, 1>(),
        rowWithPair<OvalCalloutProperties, T::OvalCallout_Fusion, 0, 1>(),
        row<WaveProperties, T::Wave>(),
        row<WaveProperties, T::Wave_Fusion>(),
        row<FlowchartDocumentProperties, T::FlowchartDocument>(),
        row<FlowchartDocumentProperties, T::FlowchartDocument_Fusion>(),
    };
}

// Cube is the one type of this group that createInRect can build.
std::vector<Row> multiStrokeRows()
{
    using T = ShapeType;
    return {
        fixedRow<ArrowProperties, T::Arrow>(),
        fixedRow<DoubleArrowProperties, T::DoubleArrow>(),
        fixedRow<HexagramProperties, T::Hexagram>(),
        rowWithPair<CylinderProperties, T::Cylinder, 0, 1>(),
        rowWithPair<CylinderProperties, T::Cylinder_Fusion, 0, 1>(),
        fixedRowWithPair<CubeProperties, T::Cube, 0, 1>(&canonicalCube),
        fixedRowWithPair<FlowchartPredefinedProcessProperties, T::FlowchartPredefinedProcess, 1, 2>(),
        fixedRow<DonutProperties, T::Donut>(),
    };
}

std::map<ShapeType, Factory::Entry> buildRegistry()
{
    std::map<ShapeType, Factory::Entry> registry;
    for (const auto& rows : {polylineRows(), closedPolygonRows(), curveRows(), piecewiseOutlineRows(),
                             multiStrokeRows()}) {
        // Inserting into a map keeps the entry already there, so if a type were listed twice the
        // row from the earlier group would win silently. A replacement row has to take the place
        // of the old one.
        registry.insert(rows.begin(), rows.end());
    }
    return registry;
}

// Builds the registry while the library loads, before any entry point can run.
const std::map<ShapeType, Factory::Entry>& registryAtLoad = ShapePropertiesFactory::instance();

}  // namespace

const std::map<ShapeType, Factory::Entry>& ShapePropertiesFactory::instance()
{
    // A function-local static is built once, on the first call, even when that call comes from the
    // initializer of registryAtLoad. The map is const from then on, so lookups need no lock.
    static const std::map<ShapeType, Entry> registry = buildRegistry();
    return registry;
}

namespace {

// The pointer refers into the registry, which is never changed after it is built, so it stays
// valid for as long as the registry exists. Null means that the type has no row.
const Factory::Entry* entryFor(ShapeType type)
{
    const auto& registry = ShapePropertiesFactory::instance();
    const auto it = registry.find(type);
    return it == registry.end() ? nullptr : &it->second;
}

}  // namespace

// An unregistered type gives a null pointer, not an exception, so callers must test the result.
// The points are passed on unchecked; whether they suit the type is up to the class.
ShapePropertiesPtr ShapePropertiesFactory::create(ShapeType type, const PointFVector& points)
{
    const Entry* entry = entryFor(type);
    return entry && entry->create ? entry->create(points) : ShapePropertiesPtr();
}

// Follows the same null rule as create but takes the second creator of the entry.
ShapePropertiesPtr ShapePropertiesFactory::createWithAngle(ShapeType type, const PointFVector& points, float angle)
{
    const Entry* entry = entryFor(type);
    return entry && entry->createWithAngle ? entry->createWithAngle(points, angle) : ShapePropertiesPtr();
}

ShapePropertiesPtr ShapePropertiesFactory::createInRect(ShapeType type, const RectF& rect)
{
    const Entry* entry = entryFor(type);
    // Both functions are needed, since the generator makes the points and the creator turns them
    // into properties. A type with a creator but no generator, such as Star5, stops here.
    if (!entry || !entry->create || !entry->generator) {
        return ShapePropertiesPtr();
    }
    PointFVector points;
    entry->generator(points, rect);
    // Going through create keeps the pair of the row in play. For Diamond, canonicalDiamond fills
    // the points and the creator then runs with the pair 0, 2.
    return entry->create(points);
}

}  // namespace Recognition
}  // namespace NRR
