#pragma once

// What the certificate form's fonts cost: a fill of the built-in form
// against one of the form as it was before the date had the name's scripts
// and the name a fourth one, interleaved, and the certificates' sizes.
void MeasureFormCost(int rounds);
