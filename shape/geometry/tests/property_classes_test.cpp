// The property classes of the curve, piecewise and multi-stroke shapes as the factory hands them out:
// every registry entry yields properties, each type gets its class, its reference pair, and its closed
// and complex answers; clones and shapes built with an angle keep their class.
#include <typeindex>
#include <typeinfo>

#include <gtest/gtest.h>

#include "curve_properties.h"
#include "multi_stroke_properties.h"
#include "piecewise_outline_properties.h"
#include "shape/geometry/shape_info.h"
#include "shape/geometry/shape_properties_factory.h"

namespace NRR {
namespace Recognition {
namespace {

// Eight distinct points, enough for the pair of every class, none two on a common axis line.
PointFVector eightPoints()
{
    // The outline runs once around, and all x values differ, as do all y values. No segment
    // between two of these points is horizontal or vertical, so a reference pair of distinct
    // points cannot give angle 0 by accident.
    return {PointF(0, 0), PointF(3, 1),  PointF(7, 4),  PointF(9, 9),
            PointF(6, 13), PointF(2, 11), PointF(-2, 8), PointF(-4, 3)};
}

// Goes through the registry itself, not a fixed list, so a newly registered type is covered
// without an edit here, though the count below must then change too. Each entry is built at four
// point counts, both with and without a given angle.
TEST(PropertyClasses, EveryFactoryEntryYieldsProperties)
{
    // 75 types have geometry; the other 34 of the 109 have none.
    EXPECT_EQ(ShapePropertiesFactory::instance().size(), 75u);
    const PointFVector all = eightPoints();
    for (const auto& entry : ShapePropertiesFactory::instance()) {
        SCOPED_TRACE(shapeTypeName(entry.first));
        // The counts run from no points to all eight. Four is still too few for some reference
        // pairs: points 4 and 5 of Elliptic_Arc need six, and points 0 and 7 of Wave need eight.
        // Creation has to succeed for these short inputs too. No count may exceed 8, since the
        // prefix is cut with iterator arithmetic.
        for (unsigned n : {0u, 1u, 4u, 8u}) {
            const PointFVector points(all.begin(), all.begin() + n);
            const ShapePropertiesPtr created = ShapePropertiesFactory::create(entry.first, points);
            // A null result must stop the test here, because the next lines dereference the
            // pointer.
            ASSERT_TRUE(created);
            EXPECT_EQ(created->getShapeType(), entry.first);
            const ShapePropertiesPtr turned = ShapePropertiesFactory::createWithAngle(entry.first, points, 0.75f);
            ASSERT_TRUE(turned);
            EXPECT_EQ(turned->getShapeType(), entry.first);
            // 0.75 is exact in binary, so plain equality works. The given angle has to come back
            // unchanged even with no points to measure one from.
            EXPECT_EQ(turned->angle(), 0.75f);
            // Dereferencing inside typeid compares the classes of the objects, not of the
            // pointers, so both ways of creating a type must end in the same class.
            EXPECT_EQ(std::type_index(typeid(*turned)), std::type_index(typeid(*created)));
        }
    }
}

TEST(PropertyClasses, EachTypeGetsItsClassPairAndAnswers)
{
    struct Row {
        ShapeType type;
        // std::type_info cannot be copied, so the row holds a std::type_index, which converts from
        // typeid and compares by value.
        std::type_index cls;
        unsigned first, second;  // the reference pair with eight points
        // These answers depend on the type and not just on its class: Wave and Wave_Fusion share
        // WaveProperties, yet only the second is complex.
        bool closed, complex;
    } const rows[] = {
        {ShapeType::Circle, typeid(EllipsePropertiesBase), 0, 1, true, false},
        {ShapeType::Ellipse, typeid(EllipsePropertiesBase), 0, 1, true, false},
        {ShapeType::Arc, typeid(ArcProperties), 0, 2, false, false},
        {ShapeType::Elliptic_Arc, typeid(EllipticArcProperties), 4, 5, false, false},
        {ShapeType::Cubic_Bezier_curve, typeid(CubicBezierCurveProperties), 0, 3, false, false},
        {ShapeType::Heart, typeid(HeartProperties), 0, 1, true, false},
        {ShapeType::Chord, typeid(ChordProperties), 0, 2, true, false},
        {ShapeType::HalfCircle, typeid(ChordProperties), 0, 2, true, false},
        {ShapeType::Moon, typeid(MoonProperties), 0, 2, true, false},
        {ShapeType::Pie, typeid(PieProperties), 0, 1, true, false},
        {ShapeType::FlowchartTerminator, typeid(FlowchartRoundedShapeProperties), 0, 2, true, false},
        {ShapeType::FlowchartStoredData, typeid(FlowchartRoundedShapeProperties), 0, 2, true, false},
        {ShapeType::FlowchartDelay, typeid(FlowchartDelayProperties), 0, 2, true, false},
        {ShapeType::FlowchartDocument, typeid(FlowchartDocumentProperties), 4, 5, true, false},
        {ShapeType::FlowchartDocument_Fusion, typeid(FlowchartDocumentProperties), 4, 5, true, true},
        {ShapeType::Wave, typeid(WaveProperties), 0, 7, true, false},
        {ShapeType::Wave_Fusion, typeid(WaveProperties), 0, 7, true, true},
        {ShapeType::OvalCallout, typeid(OvalCalloutProperties), 0, 1, true, true},
        {ShapeType::OvalCallout_Fusion, typeid(OvalCalloutProperties), 0, 1, true, true},
        {ShapeType::Arrow, typeid(ArrowProperties), 0, 3, false, true},
        {ShapeType::DoubleArrow, typeid(DoubleArrowProperties), 0, 3, false, true},
        {ShapeType::Cube, typeid(CubeProperties), 0, 1, true, true},
        {ShapeType::Cylinder, typeid(CylinderProperties), 0, 1, true, true},
        {ShapeType::Cylinder_Fusion, typeid(CylinderProperties), 0, 1, true, true},
        // No pair at all: angle 0 whatever the points.
        {ShapeType::Donut, typeid(DonutProperties), 0, 0, true, true},
        // Edges (3,1), (4,3), (-7,-4) of the first triangle: the first is closest to an axis.
        {ShapeType::Hexagram, typeid(HexagramProperties), 0, 1, true, true},
        {ShapeType::FlowchartPredefinedProcess, typeid(FlowchartPredefinedProcessProperties), 1, 2, true, true},
    };
    const PointFVector points = eightPoints();
    for (const Row& row : rows) {
        SCOPED_TRACE(shapeTypeName(row.type));
        const ShapeInfo info(row.type, points);
        ASSERT_TRUE(info.properties());
        // A reference to the base is enough, as typeid on it still reports the derived class.
        const ShapePropertiesBase& p = *info.properties();
        EXPECT_EQ(std::type_index(typeid(p)), row.cls);
        EXPECT_EQ(p.getFirstIndex(), row.first);
        EXPECT_EQ(p.getSecondIndex(), row.second);
        // The expected angle is worked out from the table's pair, independently of the properties.
        // For Arc, points 0 and 2 give d = (7, 4); for Elliptic_Arc, points 4 and 5 give (-4, -2).
        const PointF d = points[row.second] - points[row.first];
        // Equal indexes, as for Donut, make d the zero vector, which has no direction, so the
        // angle is expected to be 0 without calling orientedAngle.
        const float expectedAngle = row.first == row.second ? 0.0f : PointF::orientedAngle(PointF(1, 0), d);
        EXPECT_NEAR(p.angle(), expectedAngle, 1e-6f);
        EXPECT_EQ(info.isClosedShape(), row.closed);
        EXPECT_EQ(info.isComplexShape(), row.complex);
        EXPECT_EQ(info.shapeTypeToString(), shapeTypeName(row.type));

        const ShapeInfo copy = info.clone();
        ASSERT_TRUE(copy.properties());
        // A clone must own a separate properties object. The checks after this one show that the
        // separate object still has the same class, type and angle.
        EXPECT_NE(copy.properties().get(), info.properties().get());
        EXPECT_EQ(std::type_index(typeid(*copy.properties())), row.cls);
        EXPECT_EQ(copy.getShapeType(), row.type);
        EXPECT_EQ(copy.angle(), info.angle());
        EXPECT_TRUE(ShapePropertiesBase::compare(*copy.properties(), p));
    }
}

TEST(PropertyClasses, ComplexShapesAndTheMeasuredOnesReportNoLength)
{
    // Pies, callouts and every multi-stroke shape have no length, however many points they have.
    const ShapeType none[] = {ShapeType::Pie,    ShapeType::OvalCallout, ShapeType::OvalCallout_Fusion,
                              ShapeType::Arrow,  ShapeType::DoubleArrow, ShapeType::Cube,
                              ShapeType::Cylinder, ShapeType::Cylinder_Fusion, ShapeType::Donut,
                              ShapeType::Hexagram, ShapeType::FlowchartPredefinedProcess,
                              ShapeType::Wave_Fusion, ShapeType::FlowchartDocument_Fusion};
    const PointFVector all = eightPoints();
    for (ShapeType type : none) {
        SCOPED_TRACE(shapeTypeName(type));
        // The bound is inclusive: n = 0 gives an empty vector and n = 8 the full outline, where
        // begin() + 8 is end() and still a valid range. The result is compared with exactly 0, so
        // a tiny computed length would fail too.
        for (unsigned n = 0; n <= 8; ++n) {
            EXPECT_EQ(ShapeInfo(type, PointFVector(all.begin(), all.begin() + n)).getLength(), 0.0f);
        }
    }
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
