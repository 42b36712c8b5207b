// SPDX-License-Identifier: MIT
#include "available_cores.hpp"

#include <sched.h>

#include <algorithm>
#include <thread>

#include "command_line.hpp"

namespace xnprep::cli {

unsigned available_cores() {
  unsigned cores = 0;
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    cores = static_cast<unsigned>(CPU_COUNT(&set));
  else
    cores = std::thread::hardware_concurrency();
  // hardware_concurrency may report 0 when it cannot tell, so the clamp keeps the result, the
  // default of --jobs, between 1 and max_jobs.
  return std::clamp(cores, 1u, max_jobs);
}

}  // namespace xnprep::cli
