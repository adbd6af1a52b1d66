// Writes the recognition golden file: the answer of this build's recognizer to every distinct drawing
// in the given drawing files (as the drawing recorder collects them from the shape tests) and to 200
// seeded scribbles. The golden test then holds every later build to exactly these answers.
//   inkshape_write_recognition_golden <golden file> [drawing files...]
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "shape/recognition/shape_recognizer.h"
#include "shape/recognition/tests/recognition_records.h"

namespace {

// Short and long strokes of both kinds: sweeps over boxes from a word to a paragraph with steps of
// 2-11 pixels, and random points over squares of 40-640 pixels, whose long segments are the costly
// case of the stroke preparation.
std::vector<std::string> scribbleLines()
{
    std::vector<std::string> lines;
    for (int seed = 1; seed <= 200; ++seed) {
        char line[96];
        if (seed % 2 == 1) {
            std::snprintf(line, sizeof line, "scribble zigzag %d %d %d %d %d", seed, 20 + seed * 37 % 2500,
                          80 + seed * 53 % 700, 30 + seed * 29 % 300, 2 + seed % 10);
        } else {
            std::snprintf(line, sizeof line, "scribble points %d %d %d", seed, 10 + seed * 41 % 1200,
                          40 + seed * 67 % 600);
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <golden file> [drawing files...]\n", argv[0]);
        return 2;
    }
    std::set<std::string> drawings;
    for (int k = 2; k < argc; ++k) {
        std::ifstream in(argv[k]);
        inkshape_test::Drawing drawing;
        std::string header;
        while (inkshape_test::readRequest(in, drawing, header)) {
            drawings.insert(inkshape_test::writeDrawing(drawing));
        }
        if (!in.eof()) {
            std::fprintf(stderr, "%s: malformed drawing\n", argv[k]);
            return 1;
        }
    }
    std::vector<std::string> requests(drawings.begin(), drawings.end());
    for (const std::string& line : scribbleLines()) {
        requests.push_back(line + "\n");
    }

    std::ofstream out(argv[1], std::ios::binary);
    out << "# The shape recognizer's answers that every build must give exactly: " << drawings.size()
        << " drawings of the shape tests\n# and " << scribbleLines().size()
        << " seeded scribbles. Written by inkshape_write_recognition_golden (see recognition_golden_test.cpp).\n";
    const NRR::Recognition::ShapeRecognizerV2 recognizer;
    for (const std::string& request : requests) {
        std::istringstream in(request);
        inkshape_test::Drawing drawing;
        std::string header;
        if (!inkshape_test::readRequest(in, drawing, header)) {
            std::fprintf(stderr, "unreadable request: %s\n", request.c_str());
            return 1;
        }
        out << request << inkshape_test::writeAnswer(
                              inkshape_test::writeResults(recognizer.recognize(drawing.strokes, drawing.context()), drawing.strokes));
    }
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: cannot write\n", argv[1]);
        return 1;
    }
    std::printf("%zu drawings, %zu scribbles\n", drawings.size(), scribbleLines().size());
    return 0;
}
