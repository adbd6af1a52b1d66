// The analyzer catalogue and the exclusions between recognised types.
#include "shape/analyzers/analyzer_catalogue.h"

#include <boost/make_shared.hpp>

#include "shape/analyzers/angle_tick_analyzers.h"
#include "bezier_curve_analyzer.h"
#include "callout_analyzers.h"
#include "cardioid_analyzer.h"
#include "chord_analyzer.h"
#include "shape/analyzers/composite_arrows_analyzer.h"
#include "shape/analyzers/composite_cube_analyzer.h"
#include "shape/analyzers/composite_cylinder_analyzer.h"
#include "shape/analyzers/composite_predefined_process_analyzer.h"
#include "document_analyzer.h"
#include "shape/analyzers/ellipse_analyzer.h"
#include "flowchart_delay_analyzer.h"
#include "shape/analyzers/flowchart_rounded_shape_analyzer.h"
#include "shape/analyzers/line_arc_analyzers.h"
#include "moon_analyzer.h"
#include "pie_analyzer.h"
#include "vertex_analyzer.h"
#include "wave_analyzer.h"

namespace NRR {
namespace Recognition {

using T = ShapeType;

namespace {

// Holds the fixed tables that tell which analyzers exist, how to make them and which recognised
// types rule out others. An analyzer slot stores a plain function pointer, so the small factories
// here give every constructor the same call without arguments. The tables are function-local
// statics: they are built on the first call, and later calls return a reference to the same
// vector. Exclusions are written grouped by recognised type for reading, and typeExclusionPairs
// flattens the groups into the list that callers receive.
boost::shared_ptr<IAnalyzer> createVertexAnalyzer() { return boost::make_shared<SShape::VertexAnalyzer>(); }

// Its settings come from makeEllipseAnalyzer. The numbers in the slot's name are only text:
// editing them there changes no analyzer, and a changed setting does not update the name.
boost::shared_ptr<IAnalyzer> createEllipseAnalyzer() { return makeEllipseAnalyzer(); }

// The slot's function pointer takes no arguments, so the constructor argument has to be fixed in a
// function of its own; create() could only call a default constructor.
boost::shared_ptr<IAnalyzer> createCardioidAnalyzer() { return boost::make_shared<SmartLines::CardioidAnalyzer>(true); }

// Fixes its argument in the same way. The "(true)" in the slot's name repeats it by hand and has
// to be kept in step.
boost::shared_ptr<IAnalyzer> createOvalCalloutAnalyzer() { return boost::make_shared<SmartLines::OvalCalloutAnalyzer>(true); }

// Each instantiation is a separate function with the same signature, so its address fits the slot
// whatever the concrete analyzer is. The analyzer must be default-constructible and convertible to
// IAnalyzer. The shared pointer remembers the concrete type it was made with, so the right
// destructor runs when the last IAnalyzer pointer goes.
template <class Analyzer>
boost::shared_ptr<IAnalyzer> create()
{
    return boost::make_shared<Analyzer>();
}

// A template apart from create() because the interface differs: a pointer to a function returning
// one shared pointer type does not convert to a pointer to a function returning another, even if
// the classes are related.
template <class Analyzer>
boost::shared_ptr<ICompositeAnalyzer> createComposite()
{
    return boost::make_shared<Analyzer>();
}

}  // namespace

// A row gives the name, the factory, the main type, further types and two flags, of which each row
// sets at least one. The further types leave out the main one: the ellipse row has Ellipse as main
// type and only Circle in its list. The vertex row has Unknown and an empty list, so the types it
// can yield cannot be read from this table. The fields are filled by position, and swapping the
// two flags would still compile.
const std::vector<SingleStrokeAnalyzerSlot>& singleStrokeAnalyzerSlots()
{
    // The factories come with the analyzers; until then the slot registers nothing that could run.
    static const std::vector<SingleStrokeAnalyzerSlot> slots{
        {"SShape::VertexAnalyzer", &createVertexAnalyzer, T::Unknown, {}, true, true},
        {"SmartLines::FlowchartRoundedShapeAnalyzer", &create<SmartLines::FlowchartRoundedShapeAnalyzer>, T::FlowchartTerminator, {T::FlowchartStoredData}, true, false},
        {"SmartLines::FlowchartDelayAnalyzer", &create<SmartLines::FlowchartDelayAnalyzer>, T::FlowchartDelay, {}, true, false},
        {"SmartLines::MoonAnalyzer", &create<SmartLines::MoonAnalyzer>, T::Moon, {}, true, false},
        {"SmartLines::PieAnalyzer", &create<SmartLines::PieAnalyzer>, T::Pie, {}, true, false},
        {"SmartLines::OvalCalloutAnalyzer(true)", &createOvalCalloutAnalyzer, T::OvalCallout, {}, true, true},
        {"SmartLines::CardioidAnalyzer(true)", &createCardioidAnalyzer, T::Heart, {}, true, true},
        {"SmartLines::ChordAnalyzer", &create<SmartLines::ChordAnalyzer>, T::Chord, {T::HalfCircle}, true, false},
        {"SmartLines::EllipseAnalyzer(2.1, 1.18, 0.2, true)", &createEllipseAnalyzer, T::Ellipse, {T::Circle}, true, true},
        {"SmartLines::ArcAnalyzer", &create<SmartLines::ArcAnalyzer>, T::Arc, {}, false, true},
        {"SmartLines::EllipticArcAnalyzer", &create<SmartLines::EllipticArcAnalyzer>, T::Elliptic_Arc, {}, false, true},
        {"SmartLines::LineAnalyzer", &create<SmartLines::LineAnalyzer>, T::Line, {}, false, true},
        {"SmartLines::AngleAnalyzer", &create<SmartLines::AngleAnalyzer>, T::Angle, {}, false, true},
        {"SmartLines::RectCalloutAnalyzer", &create<SmartLines::RectCalloutAnalyzer>, T::RectCallout, {}, false, true},
        {"SmartLines::TickAnalyzer", &create<SmartLines::TickAnalyzer>, T::Tick, {}, false, true},
        {"SmartLines::WaveAnalyzer", &create<SmartLines::WaveAnalyzer>, T::Wave, {}, true, false},
        {"SmartLines::CubicBezierCurveAnalyzer", &create<SmartLines::CubicBezierCurveAnalyzer>, T::Cubic_Bezier_curve, {}, false, true},
        {"SmartLines::FlowchartDocumentAnalyzer", &create<SmartLines::FlowchartDocumentAnalyzer>, T::FlowchartDocument, {}, true, false},
    };
    // The table holds factories and no analyzers, so reading it constructs none; a caller gets a
    // new analyzer from each factory call.
    return slots;
}

// Unlike in the single-stroke table, a filled type list here repeats the main type: Cube appears
// in both places. The arrows row leaves its list empty although its main type is Arrow, so code
// that reads only the list sees no type for it. FlowchartTerminator and FlowchartStoredData stand
// in the cylinder row as well as in the single-stroke rounded-shape row, so a type does not
// identify one analyzer.
const std::vector<CompositeAnalyzerSlot>& compositeAnalyzerSlots()
{
    static const std::vector<CompositeAnalyzerSlot> slots{
        {"SmartLines::CompositeArrowsAnalyzer", &createComposite<SmartLines::CompositeArrowsAnalyzer>, T::Arrow, {}},
        {"SmartLines::CompositeCubeAnalyzer", &createComposite<SmartLines::CompositeCubeAnalyzer>, T::Cube, {T::Cube}},
        {"SmartLines::CompositeCylinderAnalyzer", &createComposite<SmartLines::CompositeCylinderAnalyzer>, T::Cylinder,
         {T::Cylinder, T::Cylinder_Fusion, T::FlowchartTerminator, T::FlowchartStoredData}},
        {"SmartLines::CompositeFlowchartPredefinedProcessAnalyzer",
         &createComposite<SmartLines::CompositeFlowchartPredefinedProcessAnalyzer>, T::FlowchartPredefinedProcess,
         {T::FlowchartPredefinedProcess}},
    };
    return slots;
}

namespace {

// One direction only: when recognised is found, the types in dropped give way. The reverse holds
// only if a group for the other type says so.
struct ExclusionGroup {
    ShapeType recognised;
    std::vector<ShapeType> dropped;
};

// Grouped by the recognised type: 111 symmetric pairs (listed under both types) and 4 one-way ones
// (Angle -> Tick, Arrow -> Tick, DoubleArrow -> Tick, FlowchartStoredData -> FlowchartTerminator).
const std::vector<ExclusionGroup>& exclusionGroups()
{
    // A symmetric pair needs an edit in two groups: Circle lists Line, and Line lists Circle.
    // Changing one side alone silently makes the pair one-way, as Angle and Tick are on purpose:
    // Angle drops Tick, but the Tick group has no Angle. The two _Fusion callouts carry the same
    // types as their plain forms, so a change to one usually concerns the other. Near relatives
    // can still differ: Ellipse and Heart exclude each other, Circle and Heart do not. Cube and
    // Cylinder appear on neither side, so they take no part in exclusions.
    static const std::vector<ExclusionGroup> groups{
        {T::Circle, {T::Line, T::Arc, T::Angle, T::Cubic_Bezier_curve, T::Arrow, T::DoubleArrow, T::Moon, T::Tick, T::Wave,
                     T::FlowchartDocument, T::Elliptic_Arc}},
        {T::Ellipse, {T::Line, T::Arc, T::Angle, T::Cubic_Bezier_curve, T::Arrow, T::DoubleArrow, T::Moon, T::Heart, T::Tick,
                      T::Wave, T::FlowchartDocument, T::Elliptic_Arc}},
        {T::Line, {T::Circle, T::Ellipse, T::Heart, T::LeftSquareBracket, T::RectCallout, T::OvalCallout,
                   T::RectCallout_Fusion, T::OvalCallout_Fusion}},
        {T::Arc, {T::Circle, T::Ellipse, T::Heart, T::LeftSquareBracket, T::RectCallout, T::OvalCallout,
                  T::RectCallout_Fusion, T::OvalCallout_Fusion}},
        {T::Angle, {T::Circle, T::Ellipse, T::Arrow, T::DoubleArrow, T::LeftSquareBracket, T::RectCallout, T::Tick,
                    T::OvalCallout, T::RectCallout_Fusion, T::OvalCallout_Fusion}},
        {T::Cubic_Bezier_curve, {T::Circle, T::Ellipse, T::Heart, T::LeftSquareBracket, T::RectCallout, T::OvalCallout,
                                 T::RectCallout_Fusion, T::OvalCallout_Fusion}},
        {T::Arrow, {T::Circle, T::Ellipse, T::Angle, T::Heart, T::LeftSquareBracket, T::RectCallout, T::Tick,
                    T::OvalCallout, T::RectCallout_Fusion, T::OvalCallout_Fusion}},
        {T::DoubleArrow, {T::Circle, T::Ellipse, T::Angle, T::Heart, T::LeftSquareBracket, T::RectCallout, T::Tick,
                          T::OvalCallout, T::RectCallout_Fusion, T::OvalCallout_Fusion}},
        {T::Moon, {T::Circle, T::Ellipse, T::FlowchartTerminator, T::RectCallout, T::FlowchartStoredData,
                   T::FlowchartDelay, T::OvalCallout, T::RectCallout_Fusion, T::OvalCallout_Fusion, T::Wave,
                   T::FlowchartDocument}},
        {T::Heart, {T::Ellipse, T::Line, T::Arc, T::Cubic_Bezier_curve, T::Arrow, T::DoubleArrow, T::Chord,
                    T::LeftSquareBracket, T::RectCallout, T::Tick, T::OvalCallout, T::HalfCircle, T::RectCallout_Fusion,
                    T::OvalCallout_Fusion, T::Elliptic_Arc}},
        {T::Pie, {T::Chord, T::RectCallout, T::HalfCircle, T::RectCallout_Fusion, T::Wave, T::FlowchartDocument}},
        {T::Chord, {T::Heart, T::Pie, T::FlowchartTerminator, T::RectCallout, T::FlowchartStoredData, T::OvalCallout,
                    T::RectCallout_Fusion, T::OvalCallout_Fusion, T::Wave}},
        {T::LeftSquareBracket, {T::Line, T::Arc, T::Angle, T::Cubic_Bezier_curve, T::Arrow, T::DoubleArrow, T::Heart,
                                T::Tick, T::Elliptic_Arc}},
        {T::FlowchartTerminator, {T::Moon, T::Chord, T::Wave}},
        {T::RectCallout, {T::Line, T::Arc, T::Angle, T::Cubic_Bezier_curve, T::Arrow, T::DoubleArrow, T::Moon, T::Heart,
                          T::Pie, T::Chord, T::FlowchartStoredData, T::Tick, T::Wave, T::Elliptic_Arc}},
        {T::FlowchartStoredData, {T::Moon, T::Chord, T::FlowchartTerminator, T::RectCallout, T::RectCallout_Fusion}},
        {T::FlowchartDelay, {T::Moon, T::Wave}},
        {T::Tick, {T::Circle, T::Ellipse, T::Heart, T::LeftSquareBracket, T::RectCallout, T::OvalCallout,
                   T::RectCallout_Fusion, T::OvalCallout_Fusion, T::Elliptic_Arc}},
        {T::OvalCallout, {T::Line, T::Arc, T::Angle, T::Cubic_Bezier_curve, T::Arrow, T::DoubleArrow, T::Moon, T::Heart,
                          T::Chord, T::Tick, T::Wave, T::Elliptic_Arc}},
        {T::HalfCircle, {T::Heart, T::Pie, T::Wave}},
        {T::RectCallout_Fusion, {T::Line, T::Arc, T::Angle, T::Cubic_Bezier_curve, T::Arrow, T::DoubleArrow, T::Moon,
                                 T::Heart, T::Pie, T::Chord, T::FlowchartStoredData, T::Tick, T::Wave, T::Elliptic_Arc}},
        {T::OvalCallout_Fusion, {T::Line, T::Arc, T::Angle, T::Cubic_Bezier_curve, T::Arrow, T::DoubleArrow, T::Moon,
                                 T::Heart, T::Chord, T::Tick, T::Wave, T::Elliptic_Arc}},
        {T::Wave, {T::Circle, T::Ellipse, T::Moon, T::Pie, T::Chord, T::FlowchartTerminator, T::RectCallout,
                   T::FlowchartDelay, T::OvalCallout, T::HalfCircle, T::RectCallout_Fusion, T::OvalCallout_Fusion}},
        {T::FlowchartDocument, {T::Circle, T::Ellipse, T::Moon, T::Pie}},
        {T::Elliptic_Arc, {T::Circle, T::Ellipse, T::Heart, T::LeftSquareBracket, T::RectCallout, T::Tick, T::OvalCallout,
                           T::RectCallout_Fusion, T::OvalCallout_Fusion}},
    };
    return groups;
}

}  // namespace

// The pairs are ordered, with the recognised type first and the dropped type second. A lookup with
// the two swapped asks a different question and fails for the one-way pairs.
const std::vector<std::pair<ShapeType, ShapeType>>& typeExclusionPairs()
{
    // The lambda is called on the spot, so the vector can be filled in a loop and still be const.
    // It runs once, on the first call, and builds the groups on the way.
    static const std::vector<std::pair<ShapeType, ShapeType>> pairs = [] {
        std::vector<std::pair<ShapeType, ShapeType>> all;
        for (const ExclusionGroup& group : exclusionGroups()) {
            for (ShapeType dropped : group.dropped) {
                // The reverse pair is not added here. The groups already list symmetric pairs from
                // both sides, so adding it would double those and turn the one-way pairs into
                // two-way ones. The result has 2 x 111 + 4 = 226 entries in group order: the 11
                // pairs of Circle come first, then (Ellipse, Line).
                all.emplace_back(group.recognised, dropped);
            }
        }
        return all;
    }();
    return pairs;
}

}  // namespace Recognition
}  // namespace NRR
