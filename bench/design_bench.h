#pragma once

// A school's design made into a form: the time it takes, against the bare
// pdftk step it is built on, and the size of a certificate of a scan.
void MeasureDesigns(int rounds);
