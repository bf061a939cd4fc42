#pragma once

#include "platform/platform.h"

namespace tamsel::platform {

// The descriptor an OwnedHandle holds, as the POSIX calls take it.
inline int DescriptorOf(const OwnedHandle& handle) { return static_cast<int>(handle.get()); }

}  // namespace tamsel::platform
