#pragma once

// tamsel-liste a fill per row against the bare fills it is made of, and its own cost on a
// long list.
void MeasureListProgram(int rounds);
