/* SPDX-License-Identifier: MIT */
/** \file
   xnprep: release of memory that the library hands to its callers.  Thread-safe. */
#ifndef XNPREP_RELEASE_H
#define XNPREP_RELEASE_H

#ifdef __cplusplus
extern "C" {
#endif

/** Releases a block that the library allocated and handed to the caller, once (null does
   nothing); the same as free, which may be used instead.  errno is the same after the call as
   before it, so a caller can release temporaries before it looks at the errno of a failed
   conversion. */
void idna_free(void *block);

#ifdef __cplusplus
}
#endif

#endif /* XNPREP_RELEASE_H */
