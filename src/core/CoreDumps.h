#pragma once

// The till holds the database password in memory. A core dump would copy it into a file in the
// working folder (or to a crash collector), readable long after the till is gone, so the till
// forbids dumps of itself before it reads any settings.
namespace coreDumps {

// Sets the core file size limit to 0 and marks the process not dumpable (which also keeps
// other processes of the same user from attaching to it). Throws std::runtime_error when the
// system refuses either.
void disable();

} // namespace coreDumps
