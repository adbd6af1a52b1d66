// The recognizer's answers held to a golden file: every drawing that the shape tests recognise
// (collected by the drawing recorder) and 200 seeded scribbles, each answer compared character for
// character, every float exact. The file guards work on the recognizer's speed, which must not move
// any result.
//
// To remake the file after a deliberate change of results (say why in the commit):
//   cmake -S . -B build/record -DCOMPONENTS=shape -DINKSHAPE_RECORD_DRAWINGS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
//   cmake --build build/record && mkdir -p /tmp/drawings
//   (cd build/record && INKSHAPE_DRAWINGS_DIR=/tmp/drawings ctest -L shape -E RecognitionGolden)
//   build/record/out/bin/inkshape_write_recognition_golden shape/recognition/tests/data/recognition_golden.txt /tmp/drawings/*.txt
// The answers are those of this host's libm (sine, cosine, arc tangent); another C library may differ
// in the last bit of some of them.
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "shape/recognition/shape_recognizer.h"
#include "shape/recognition/tests/recognition_records.h"

namespace NRR {
namespace Recognition {
namespace {

TEST(RecognitionGolden, EveryDrawingAndScribbleGetsItsRecordedAnswer)
{
    std::ifstream in(INKSHAPE_RECOGNITION_GOLDEN);
    ASSERT_TRUE(in.is_open()) << INKSHAPE_RECOGNITION_GOLDEN;
    const ShapeRecognizerV2 recognizer;
    inkshape_test::Drawing drawing;
    std::string header;
    std::string expected;
    int requests = 0;
    while (inkshape_test::readRequest(in, drawing, header)) {
        ++requests;
        ASSERT_TRUE(inkshape_test::readAnswer(in, expected)) << "request " << requests << ": no answer";
        const std::string actual = inkshape_test::writeResults(recognizer.recognize(drawing.strokes, drawing.context()), drawing.strokes);
        EXPECT_EQ(actual, expected) << "request " << requests << " (" << header << ", " << drawing.strokes.size()
                                    << " strokes)";
    }
    EXPECT_TRUE(in.eof()) << "malformed request after request " << requests;
    EXPECT_GT(requests, 0);
}

}  // namespace
}  // namespace Recognition
}  // namespace NRR
