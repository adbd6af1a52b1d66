// Registration, exclusions and dispatch of the single-stroke analyzers.
#include "root_analyzer.h"

#include "shape/analyzers/analyzer_catalogue.h"
#include "shape/recognition/analysis_units.h"

namespace NRR {
namespace Recognition {

namespace {

// Keeps the single-stroke analyzers of one stroke and runs them on each new form of it. The map by
// type owns the analyzers, while the closed and open lists hold weak pointers that only fix the
// running order. Erasing an analyzer's last type therefore silences it without touching the lists.
// Every analysis first compares the model with those already seen, then runs the matching list,
// and each success removes types for the analyzers still to come and for later forms of the
// stroke.
bool sameModel(const RecognitionAlgorithms::ShapePartsInfo& a, const RecognitionAlgorithms::ShapePartsInfo& b)
{
    if (a.isClosed() != b.isClosed() || a.getParts().size() != b.getParts().size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.getParts().size(); ++i) {
        const RecognitionAlgorithms::ShapePart& p = a.getParts()[i];
        const RecognitionAlgorithms::ShapePart& q = b.getParts()[i];
        // Validity has to agree before any coordinates are compared, so the checks below need to
        // test only p.
        if (p.firstIndex != q.firstIndex || p.lastIndex != q.lastIndex || p.segment.isValid() != q.segment.isValid() ||
            p.arc.getEllipse().isValid() != q.arc.getEllipse().isValid()) {
            return false;
        }
        if (p.segment.isValid() &&
            !(PointF::compare(p.segment.p1, q.segment.p1) && PointF::compare(p.segment.p2, q.segment.p2))) {
            return false;
        }
        if (p.arc.getEllipse().isValid() &&
            !(PointF::compare(p.arc.getStartPoint(), q.arc.getStartPoint()) &&
              PointF::compare(p.arc.getEndPoint(), q.arc.getEndPoint()) &&
              PointF::compare(p.arc.getMiddlePoint(), q.arc.getMiddlePoint()))) {
            return false;
        }
    }
    return true;
}

}  // namespace

AnalyzerRegistration::AnalyzerRegistration(RootAnalyzer& rootAnalyzer, const boost::shared_ptr<IAnalyzer>& registered)
    : root(rootAnalyzer), analyzer(registered)
{
}

AnalyzerRegistration& AnalyzerRegistration::alsoFor(ShapeType type)
{
    root.registerFor(analyzer, type);
    return *this;
}

RootAnalyzer::RootAnalyzer(const RecognitionContext& recognitionContext) : context(&recognitionContext)
{
    registerAll();
}

void RootAnalyzer::registerFor(const boost::shared_ptr<IAnalyzer>& analyzer, ShapeType type)
{
    if (context->shouldRecognize(type)) {
        // A later analyzer for the same type replaces the earlier one, which then runs only if
        // another type still holds it.
        analyzersByType[type] = analyzer;
    }
}

AnalyzerRegistration RootAnalyzer::registerAnalyzer(const boost::shared_ptr<IAnalyzer>& analyzer, ShapeType type,
                                                    bool inClosedList, bool inOpenList)
{
    registerFor(analyzer, type);
    if (inClosedList) {
        closedStrokeAnalyzers.push_back(analyzer);
    }
    if (inOpenList) {
        openStrokeAnalyzers.push_back(analyzer);
    }
    return AnalyzerRegistration(*this, analyzer);
}

void RootAnalyzer::addExclusion(ShapeType a, ShapeType b, bool symmetric)
{
    typeExclusions.emplace(a, b);
    if (symmetric) {
        typeExclusions.emplace(b, a);
    }
}

void RootAnalyzer::registerAll()
{
    for (const SingleStrokeAnalyzerSlot& slot : singleStrokeAnalyzerSlots()) {
        if (slot.create == nullptr) {
            continue;  // not part of the library yet
        }
        // The registration object holds the analyzer during this loop step. Without it, an
        // analyzer whose main type is not recognised would be destroyed before alsoFor could
        // register it under another type.
        AnalyzerRegistration registration = registerAnalyzer(slot.create(), slot.type, slot.closedList, slot.openList);
        for (ShapeType type : slot.alsoFor) {
            registration.alsoFor(type);
        }
    }
    // Pairs work in one direction: with (A, B) listed, disabling A also drops B, but disabling B
    // leaves A registered.
    for (const std::pair<ShapeType, ShapeType>& pair : typeExclusionPairs()) {
        addExclusion(pair.first, pair.second, false);
    }
}

void RootAnalyzer::disableType(ShapeType type)
{
    analyzersByType.erase(type);
    // With A excluding B and B excluding C, disabling A removes A and B while C stays.
    const auto range = typeExclusions.equal_range(type);
    for (auto it = range.first; it != range.second; ++it) {
        analyzersByType.erase(it->second);
    }
}

bool RootAnalyzer::isNewParts(const StrokeAnalysisUnit& unit)
{
    for (const RecognitionAlgorithms::ShapePartsInfo& seen : analyzedParts) {
        if (sameModel(unit.parts, seen)) {
            return false;
        }
    }
    // Asking also records the model, so a second call with the same unit returns false.
    analyzedParts.push_back(unit.parts);
    return true;
}

RecognitionItemPtr RootAnalyzer::analyze(const StrokeAnalysisUnit& unit)
{
    RecognitionItemPtr result;
    if (!isNewParts(unit)) {
        return result;
    }
    const std::vector<boost::weak_ptr<IAnalyzer>>& list =
        unit.parts.isClosed() ? closedStrokeAnalyzers : openStrokeAnalyzers;
    for (const boost::weak_ptr<IAnalyzer>& weak : list) {
        RecognitionItemPtr item;
        {
            // The lock succeeds while at least one type still owns the analyzer, so one registered
            // under two types goes on running after losing the first.
            const boost::shared_ptr<IAnalyzer> analyzer = weak.lock();
            if (!analyzer) {
                continue;
            }
            item = analyzer->analyze(unit.parts, *context);
        }  // released before the next one runs, so a dropped registration switches it off
        if (!item) {
            continue;
        }
        // This can erase the running analyzer's own registration; the local pointer above has
        // already been released, so the analyzer goes away here.
        for (const ShapeInfo& info : item->getShapeInfos()) {
            disableType(info.getShapeType());
        }
        if (!result) {
            result = item;
        } else {
            result->append(item);
        }
    }
    // The curved closed shapes are judged on the first form of a stroke only.
    for (ShapeType type : {ShapeType::OvalCallout, ShapeType::OvalCallout_Fusion, ShapeType::Ellipse, ShapeType::Circle,
                           ShapeType::Heart, ShapeType::Pie}) {
        // Runs even when nothing was recognised, so a failed first form uses up the chance for
        // these types too.
        analyzersByType.erase(type);
    }
    return result;
}

}  // namespace Recognition
}  // namespace NRR
