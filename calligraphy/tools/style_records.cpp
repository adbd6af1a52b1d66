// Parameter values of the shipped styles. p0, p1, p3: cursive smoothing spread (0-6), half-size
// (0-8) and linking reach (0-20; above 10 strokes start to link); p2: QingBi shortening (0-20,
// full effect from 10); p4: pen width in hundredths of the pixel density (and in pixels for the
// dot size p4/2 and the segmentation tolerance p4/3); p5: width variation in percent; p6, p7 are
// not read by the engine and stay 0.
#include "style_records.h"

const StyleRecordRow kShippedStyles[] = {
    // id  family                 p0 p1  p2  p3   p4  p5 p6 p7
    {1, "Lanvo", {0, 0, 4, 0, 120, 30, 0, 0}},
    {2, "Lanvo", {1, 2, 5, 0, 140, 35, 0, 0}},
    {3, "Lanvo", {0, 0, 3, 0, 100, 25, 0, 0}},
    {10, "Cursive", {4, 5, 6, 16, 110, 40, 0, 0}},
    {11, "Cursive", {6, 8, 8, 20, 120, 45, 0, 0}},
    {16, "LiShu", {0, 0, 2, 0, 130, 20, 0, 0}},
    {17, "GungSeoChe", {0, 0, 3, 0, 120, 30, 0, 0}},
    {18, "Default 2", {0, 0, 4, 0, 100, 25, 0, 0}},
    {19, "Korean Gulim", {0, 0, 0, 0, 90, 5, 0, 0}},
    {20, "Korean Headline", {0, 0, 0, 0, 130, 10, 0, 0}},
    {21, "HuminOldChe", {0, 0, 2, 0, 110, 20, 0, 0}},
    {22, "HandPrinted", {0, 0, 0, 0, 70, 0, 0, 0}},
    {23, "Italic", {0, 0, 0, 0, 80, 10, 0, 0}},
    {24, "RoundHand", {0, 0, 0, 0, 90, 5, 0, 0}},
    {25, "Default", {0, 0, 4, 0, 100, 20, 0, 0}},
    {26, "Korean Fat", {0, 0, 0, 0, 160, 10, 0, 0}},
    {27, "Korean Gulim", {0, 0, 0, 0, 70, 5, 0, 0}},
    {28, "Korean Gulim", {0, 0, 0, 0, 110, 5, 0, 0}},
    {29, "Italic", {0, 0, 0, 0, 60, 10, 0, 0}},
    {30, "Italic", {0, 0, 0, 0, 100, 10, 0, 0}},
    {31, "Lanvo outlined", {0, 0, 4, 0, 120, 30, 0, 0}},
    {33, "Print", {0, 0, 0, 0, 80, 0, 0, 0}},
    {34, "Contour", {0, 0, 0, 0, 100, 30, 0, 0}},
    {35, "Contour", {0, 0, 0, 0, 120, 40, 0, 0}},
    {36, "Contour", {0, 0, 0, 0, 80, 20, 0, 0}},
    {37, "Contour", {0, 0, 0, 0, 60, 0, 0, 0}},
    {38, "Contour", {0, 0, 0, 0, 150, 50, 0, 0}},
};

const size_t kShippedStyleCount = sizeof kShippedStyles / sizeof kShippedStyles[0];
