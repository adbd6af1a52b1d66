// The stroke measures of the layout classifier and the 16-value feature vector of a stroke pair
// that both networks read. Their order and formulas are what the trained networks expect.
#ifndef DOCUMENT_CORE_FEATURES_H
#define DOCUMENT_CORE_FEATURES_H

#include <vector>

#include "document/core/geometry.h"
#include "document/core/stroke.h"

namespace Features {

using Values = std::vector<double>;

constexpr unsigned kFeatureCount = 16;

// Measures over coordinate sequences; those taking x and y use the shorter length. Every measure that
// reads a first, last, smallest or largest point needs at least one point.
Common::Vector2D getCenter(const Values& x, const Values& y);
// Center of stroke 2 minus center of stroke 1.
Common::Vector2D getCentersVector(const Values& x1, const Values& y1, const Values& x2, const Values& y2);
// First point of stroke 2 minus last point of stroke 1.
Common::Vector2D getStrokeEndsVector(const Values& x1, const Values& y1, const Values& x2, const Values& y2);
// Path length; 1 for fewer than two points or a zero length, so it can always divide.
double offlineFeatSampleLength(const Values& x, const Values& y);
// The total of every step back towards the first point, per unit of path length.
double returnMoving(const Values& x, const Values& y);
void diff(const Values& values, Values& out);
// Changes of direction of the points' angles seen from the origin, per unit of path length.
double offlineFeaturesAngleFrequency(const Values& x, const Values& y);
// Shares of segments that run horizontally (0), rising (1), vertically (2) and falling (3).
void offlineFeatChainCode(const Values& x, const Values& y, Values& out);
// Counts of values in bins spread over the values' own range; a negative bin count means 10.
void histogram(const Values& values, int bins, std::vector<int>& out);
void offlineFeatXYHist(const Values& x, const Values& y, int bins, Values& outX, Values& outY);
double offlineFeatVicinityAspect(double w, double h);
// The line error relative to the diagonal of the extent. A stroke without extent (one point, or
// all points on one spot) lies on any line: 0, rather than the 0 / 0 that would otherwise turn the
// whole page's network output into NaN.
double offlineFeatVicinityLinearity(double w, double h, double e);

// The feature vector of the latest stroke and the one before it (the first stroke of a page is
// passed as both). out is replaced by exactly kFeatureCount values.
void strokePairFeatures(const DLA::Stroke& previous, const DLA::Stroke& latest, Values& out);

}  // namespace Features

#endif  // DOCUMENT_CORE_FEATURES_H
