#pragma once

// The batch recipe: the batch form built in the program, then lists filled
// by batches (one pdftk fill and one burst a batch) against today's fill per
// row, with the memory of the program and of its tools at their peak.
void MeasureBatches(int rounds);
