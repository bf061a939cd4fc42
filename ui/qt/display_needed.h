#pragma once

// The Linux programs need a graphical display. Without one this says so on
// the standard error, naming how to start `program` under Xvfb, and returns
// false.
bool HasDisplayOrSays(const char* program);
