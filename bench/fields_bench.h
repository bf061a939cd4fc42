#pragma once

// A list that fills a design's extra boxes from its columns, with the real
// pdftk: what the extra fields cost, and how often the form's fields are read.
void MeasureListFields(int rounds);
