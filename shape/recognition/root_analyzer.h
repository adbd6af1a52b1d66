// NRR::Recognition::RootAnalyzer, the registry and dispatcher of the single-stroke analyzers of one
// stroke unit. It skips models it has analysed before, runs the analyzers for closed or open models in
// a fixed order, drops the registrations of competing shapes after each success, and after its first
// analysis drops the analyzers of the curved closed shapes, which therefore only see a stroke's first,
// least processed form.
#ifndef SHAPE_RECOGNITION_ROOT_ANALYZER_H
#define SHAPE_RECOGNITION_ROOT_ANALYZER_H

#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "shape/analyzers/analyzer_interfaces.h"
#include "shape/recognition/stage_interfaces.h"

namespace NRR {
namespace Recognition {

class RootAnalyzer;

// Returned while the registry is built; alsoFor registers the same analyzer under one more type.
class AnalyzerRegistration {
public:
    AnalyzerRegistration(RootAnalyzer& root, const boost::shared_ptr<IAnalyzer>& analyzer);
    AnalyzerRegistration& alsoFor(ShapeType type);

private:
    RootAnalyzer& root;
    boost::shared_ptr<IAnalyzer> analyzer;
};

class RootAnalyzer {
public:
    // Registers the catalogue's analyzers for the types the context recognises. The context must
    // outlive the registry.
    explicit RootAnalyzer(const RecognitionContext& context);
    RootAnalyzer(const RootAnalyzer&) = delete;
    RootAnalyzer& operator=(const RootAnalyzer&) = delete;

    // The merged candidates of the analyzers; null when the model was analysed before in an equal form
    // or nothing was recognised.
    RecognitionItemPtr analyze(const StrokeAnalysisUnit& unit);
    // Drops the registration of the type and of the types it excludes (one level).
    void disableType(ShapeType type);
    // Remembers the unit's model when no equal one was analysed before.
    bool isNewParts(const StrokeAnalysisUnit& unit);

    // Registers the analyzer under the type when the context recognises it, and appends it to the
    // lists either way (an analyzer that holds no registration never runs).
    AnalyzerRegistration registerAnalyzer(const boost::shared_ptr<IAnalyzer>& analyzer, ShapeType type,
                                          bool inClosedList, bool inOpenList);
    void addExclusion(ShapeType a, ShapeType b, bool symmetric);

    bool isRegistered(ShapeType type) const { return analyzersByType.count(type) != 0; }
    const RecognitionContext& getContext() const { return *context; }

private:
    friend class AnalyzerRegistration;
    void registerAll();
    void registerFor(const boost::shared_ptr<IAnalyzer>& analyzer, ShapeType type);

    const RecognitionContext* context;
    std::map<ShapeType, boost::shared_ptr<IAnalyzer>> analyzersByType;
    std::multimap<ShapeType, ShapeType> typeExclusions;
    std::vector<RecognitionAlgorithms::ShapePartsInfo> analyzedParts;
    std::vector<boost::weak_ptr<IAnalyzer>> closedStrokeAnalyzers;
    std::vector<boost::weak_ptr<IAnalyzer>> openStrokeAnalyzers;
};

}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_ROOT_ANALYZER_H
