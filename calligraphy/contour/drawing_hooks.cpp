// The empty drawing hooks.
#include "drawing_hooks.h"

void drawLine(float, float, float, float) {}
void DrawBezierCurve(int, const Point2Struct*) {}
void OnLBRelease_RTSF() {}
