// SPDX-License-Identifier: MIT
// The number of cores the tool may run on: the default of --jobs.
#ifndef XNPREP_CLI_AVAILABLE_CORES_HPP
#define XNPREP_CLI_AVAILABLE_CORES_HPP

namespace xnprep::cli {

// The cores of the process's CPU affinity mask (as taskset or a container limits it) or,
// when that cannot be read, of the machine; at least 1 and at most max_jobs.
unsigned available_cores();

}  // namespace xnprep::cli

#endif  // XNPREP_CLI_AVAILABLE_CORES_HPP
