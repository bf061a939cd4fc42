#pragma once

// Prints the time from a report's bytes to the Linux report box drawn, for
// texts of several shapes (1 MB on one line among them), on Qt's offscreen
// platform.
void BenchReportBoxes(int rounds);
