#pragma once

#include <string>

namespace tamsel {

// The reason behind an errno value, as a short French phrase for the user.
std::string DescribeSystemError(int errorNumber);

}  // namespace tamsel
