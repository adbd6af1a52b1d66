// Hand-built layout models whose decisions are known from the features alone, for the analysis
// tests, the Java tests and the benchmark.
#ifndef DOCUMENT_TESTS_LAYOUT_MODELS_H
#define DOCUMENT_TESTS_LAYOUT_MODELS_H

#include <string>

namespace layout_models {

// Text network: a stroke is text (class 0) unless it runs more vertically than horizontally, read
// from feature 11 (vertical share minus horizontal share of its segments); scores (-f11, f11).
std::string textNetwork();

// Grouping network: a stroke continues the group before it (class 1) when feature 3, which nears 1
// as the gap to the stroke before shrinks against the two strokes' lengths, exceeds 0.5; scores
// (0.5, f3).
std::string groupingNetwork();

// The two back to back, as the classifier reads them.
std::string model();

// One network of realistic size with random weights from the seed: two bidirectional GRU layers of
// 64 units over the 16 features, then a dense layer to two classes and a softmax.
std::string realisticNetwork(unsigned seed);

// Two such networks back to back.
std::string realisticModel();

}  // namespace layout_models

#endif  // DOCUMENT_TESTS_LAYOUT_MODELS_H
