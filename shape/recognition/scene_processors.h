// The scene-level stages at the top of the tree: the complex-figures stage lets recognised shapes
// combine into complex figures (enabling the component types those need), and the root filter removes
// every candidate the caller may not receive, giving strokes left without candidates back as Unknown.
#ifndef SHAPE_RECOGNITION_SCENE_PROCESSORS_H
#define SHAPE_RECOGNITION_SCENE_PROCESSORS_H

#include "shape/recognition/stage_interfaces.h"

namespace NRR {
namespace Recognition {
namespace Preprocessing {

// Holds either an inner scene stage or a clusterizer and runs the one it holds.
class SceneStage : public ISceneProcessor {
public:
    explicit SceneStage(const boost::shared_ptr<ISceneProcessor>& next) : next(next) {}
    explicit SceneStage(const boost::shared_ptr<IClusterizer>& clusterizer) : clusterizer(clusterizer) {}

    const boost::shared_ptr<ISceneProcessor>& getNext() const { return next; }
    const boost::shared_ptr<IClusterizer>& getClusterizer() const { return clusterizer; }

protected:
    RecognitionResultsPtr runInner(const VectorPointFVectors& strokes, const RecognitionContext& context) const;

private:
    boost::shared_ptr<ISceneProcessor> next;
    boost::shared_ptr<IClusterizer> clusterizer;
};

class SceneProcessorComplexFigures : public SceneStage {
public:
    using SceneStage::SceneStage;
    RecognitionResultsPtr process(const VectorPointFVectors& strokes, const RecognitionContext& context) override;
};

class SceneProcessorFilterDisabled : public SceneStage {
public:
    using SceneStage::SceneStage;
    RecognitionResultsPtr process(const VectorPointFVectors& strokes, const RecognitionContext& context) override;
};

}  // namespace Preprocessing
}  // namespace Recognition
}  // namespace NRR

#endif  // SHAPE_RECOGNITION_SCENE_PROCESSORS_H
