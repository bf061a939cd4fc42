/*
 * Fills a caller's buffer from the system's preferred random generator, one bounded request after
 * another, and throws at the first refusal.
 */
#include <windows.h>

#include <bcrypt.h>

#include <climits>

#include "platform/platform.h"

namespace tamsel::platform {

void FillRandomBytes(std::uint8_t* bytes, std::size_t count) {
    while (count > 0) {
        // BCryptGenRandom takes a 32-bit ULONG, narrower than size_t on 64-bit Windows.
        const ULONG part = count > ULONG_MAX ? ULONG_MAX : static_cast<ULONG>(count);
        const NTSTATUS status = BCryptGenRandom(nullptr, bytes, part, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
        if (status < 0) {  // a failure's status has its high bit set
            throw FileError("le système ne donne pas de nombres aléatoires");
        }
        bytes += part;
        count -= part;
    }
}

}  // namespace tamsel::platform
