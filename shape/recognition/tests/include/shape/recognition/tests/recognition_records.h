// A text form of recognizer requests and answers, so that the answers of one build can be kept in a
// file and compared, character for character, with those of another. A drawing is its strokes and the
// parts of its context the recognizer reads (pixels per inch, mode, disabled types); an answer is every
// group with its stroke indexes and every candidate with its type, relevance and whole geometry. Floats
// are written with 9 significant digits, which gives each float back exactly.
#ifndef SHAPE_RECOGNITION_TESTS_RECOGNITION_RECORDS_H
#define SHAPE_RECOGNITION_TESTS_RECOGNITION_RECORDS_H

#include <istream>
#include <string>
#include <vector>

#include "shape/geometry/recognition_context.h"
#include "shape/recognition/recognition_result.h"

namespace inkshape_test {

struct Drawing {
    float ppi = 0.0f;
    int mode = 0;
    NRR::Recognition::ShapeTypeSet disabled;
    NRR::VectorPointFVectors strokes;

    // A context the recognizer cannot tell from the one the drawing was recorded with.
    NRR::Recognition::RecognitionContext context() const;
};

// The drawing of a request, taken from the context's answers to the recognizer's own questions.
Drawing drawingOf(const NRR::VectorPointFVectors& strokes, const NRR::Recognition::RecognitionContext& context);

// "drawing" line, context line, one line per stroke; each line ends in a newline.
std::string writeDrawing(const Drawing& drawing);

// A seeded scribble (scribble_strokes.h) at 160 pixels per inch, by its one-line description:
//   "scribble zigzag <seed> <count> <width> <height> <step>" or "scribble points <seed> <count> <side>".
// False for a line that describes none.
bool scribbleDrawing(const std::string& line, Drawing& drawing);

// The next request: a drawing as writeDrawing wrote it, or a scribble line, skipping blank and '#'
// lines before it. The request's first line goes to header. False at the end of the input or on a
// malformed request.
bool readRequest(std::istream& in, Drawing& drawing, std::string& header);

// One line per group and one per candidate, each ending in a newline; strokes are the request's.
std::string writeResults(const std::vector<NRR::Recognition::RecognitionResult>& results,
                         const NRR::VectorPointFVectors& strokes);

// The answer that follows a request in a golden file: an "answer" line, the lines writeResults wrote,
// an "end" line. False when the input holds no such answer.
bool readAnswer(std::istream& in, std::string& results);
std::string writeAnswer(const std::string& results);

}  // namespace inkshape_test

#endif  // SHAPE_RECOGNITION_TESTS_RECOGNITION_RECORDS_H
