// The clipper's trace: one line per pass on standard output.
#pragma once

// Writes "%.2f %.2f %.2f %.2f m=%.2f\n" of the five values, correctly rounded, as the C99
// printf does, whatever C run-time the library is loaded with.
void WriteDiagnosticLine(double startX, double endX, double startY, double endY, double m);
