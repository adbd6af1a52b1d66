// Collects the drawings that the shape tests hand to ShapeRecognizerV2::recognize, so that the
// recognition golden file can be made from every one of them. Linked only in a build configured with
// -DINKSHAPE_RECORD_DRAWINGS=ON, where the linker sends every call of recognize here first
// (--wrap); the call then goes on to the real recognize unchanged. Each process appends its drawings
// to <INKSHAPE_DRAWINGS_DIR>/<pid>.txt, after a comment line naming the
// program and its arguments; without that variable nothing is written.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shape/recognition/shape_recognizer.h"
#include "shape/recognition/tests/recognition_records.h"

using NRR::VectorPointFVectors;
using NRR::Recognition::RecognitionContext;
using NRR::Recognition::RecognitionResult;
using NRR::Recognition::ShapeRecognizerV2;

// The member function's mangled name with its this pointer as first argument: the Itanium C++ ABI
// passes a member's this where a free function has its first parameter.
#define INKSHAPE_RECOGNIZE _ZNK3NRR11Recognition17ShapeRecognizerV29recognizeERKSt6vectorIS2_INS_5PointIfEESaIS4_EESaIS6_EERKNS0_18RecognitionContextE
#define INKSHAPE_JOIN(a, b) a##b
#define INKSHAPE_WRAPPED(prefix, name) INKSHAPE_JOIN(prefix, name)

extern "C" std::vector<RecognitionResult> INKSHAPE_WRAPPED(__real_, INKSHAPE_RECOGNIZE)(
    const ShapeRecognizerV2* self, const VectorPointFVectors& strokes, const RecognitionContext& context);

extern "C" std::vector<RecognitionResult> INKSHAPE_WRAPPED(__wrap_, INKSHAPE_RECOGNIZE)(
    const ShapeRecognizerV2* self, const VectorPointFVectors& strokes, const RecognitionContext& context)
{
    const char* dir = std::getenv("INKSHAPE_DRAWINGS_DIR");
    if (dir != nullptr) {
        try {
            const inkshape_test::Drawing drawing = inkshape_test::drawingOf(strokes, context);
            // A recorded drawing that does not give back the same context would be a false golden.
            const RecognitionContext again = drawing.context();
            for (NRR::Recognition::ShapeType t : NRR::Recognition::allShapeTypes()) {
                if (again.shouldRecognize(t) != context.shouldRecognize(t) ||
                    again.isShapeAvailable(t) != context.isShapeAvailable(t)) {
                    std::fprintf(stderr, "drawing recorder: context of type %d not reproduced\n", shapeTypeId(t));
                    std::abort();
                }
            }
            const std::string text = inkshape_test::writeDrawing(drawing);
            const std::string path = std::string(dir) + "/" + std::to_string(getpid()) + ".txt";
            if (std::FILE* f = std::fopen(path.c_str(), "ab")) {
                if (std::ftell(f) == 0) {
                    // Which test drew them: the program and its arguments (a test filter among them).
                    std::string command = "#";
                    if (std::FILE* c = std::fopen("/proc/self/cmdline", "rb")) {
                        for (int ch; (ch = std::fgetc(c)) != EOF;) {
                            command += ch == 0 ? ' ' : static_cast<char>(ch);
                        }
                        std::fclose(c);
                    }
                    std::fprintf(f, "%s\n", command.c_str());
                }
                std::fwrite(text.data(), 1, text.size(), f);
                std::fclose(f);
            }
        } catch (...) {
            // A test that makes memory run out meets that in the recognizer, not here.
        }
    }
    return INKSHAPE_WRAPPED(__real_, INKSHAPE_RECOGNIZE)(self, strokes, context);
}
