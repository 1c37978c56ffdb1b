/*
 * Forbids core dumps in two steps: first a zero core size limit, then the non-dumpable flag. The
 * first refusal throws with the system's errno text.
 */
#include "core/CoreDumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace coreDumps {

void disable() {
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_CORE, &none) != 0)
        throw std::runtime_error(std::string("setrlimit(RLIMIT_CORE): ") + std::strerror(errno));
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        throw std::runtime_error(std::string("prctl(PR_SET_DUMPABLE): ") + std::strerror(errno));
}

} // namespace coreDumps
