#pragma once

// Lists by batches: the batch form built in the program, then tamsel-liste
// by batches against a fill per row, with the real pdftk, with the memory of
// the program and of its tools at their peak.
void MeasureBatches(int rounds);
