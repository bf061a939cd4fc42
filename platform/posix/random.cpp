/*
 * Fills the caller's buffer from getrandom, looping because a call may deliver fewer bytes than
 * asked or be interrupted by a signal.
 */
#include <sys/random.h>

#include <cerrno>

#include "platform/platform.h"

namespace tamsel::platform {

void FillRandomBytes(std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        const ssize_t got = getrandom(bytes, count, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw FileError(DescribeSystemError(errno));
        }
        bytes += got;
        count -= static_cast<std::size_t>(got);
    }
}

}  // namespace tamsel::platform
