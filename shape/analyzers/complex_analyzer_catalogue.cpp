// The fusion analyzers in registration order: for one key, an earlier analyzer is tried first.
#include "shape/analyzers/complex_analyzer_catalogue.h"

#include <boost/make_shared.hpp>

#include "band_fusion_analyzers.h"
#include "callout_fusion_analyzers.h"
#include "cylinder_fusion_analyzer.h"
#include "ring_fusion_analyzers.h"

namespace NRR {
namespace Recognition {
namespace ShapeAnalysis {

namespace {

template <class Analyzer>
ComplexAnalyzerPtr create()
{
    return boost::make_shared<Analyzer>();
}

}  // namespace

const std::vector<ComplexAnalyzerSlot>& complexAnalyzerSlots()
{
    static const std::vector<ComplexAnalyzerSlot> slots{
        {ShapeType::Cylinder_Fusion, &create<CylinderAnalizer>},
        {ShapeType::Donut, &create<DonutAnalyzer>},
        {ShapeType::RectCallout_Fusion, &create<ComplexRectCalloutAnalyzer>},
        {ShapeType::OvalCallout_Fusion, &create<ComplexOvalCalloutAnalyzer>},
        {ShapeType::Wave_Fusion, &create<ComplexWaveAnalyzer>},
        {ShapeType::FlowchartDocument_Fusion, &create<ComplexFlowchartDocumentAnalyzer>},
        {ShapeType::Hexagram, &create<HexagramAnalyzer>},
    };
    return slots;
}

}  // namespace ShapeAnalysis
}  // namespace Recognition
}  // namespace NRR
