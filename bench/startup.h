#pragma once

#include <string>

// Median time from starting `program` to its first window being mapped on a
// display of its own (Xvfb), over `rounds` starts; negative when it cannot
// be measured here.
double MedianStartupSeconds(const std::string& program, int rounds);
