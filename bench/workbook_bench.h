#pragma once

// A school's 2,000-row workbook read as a list, against the same list as CSV.
void MeasureWorkbookReading(int rounds);
