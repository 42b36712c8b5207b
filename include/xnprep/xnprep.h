/* SPDX-License-Identifier: MIT */
/** \file
   xnprep: the whole C interface, one header per family.  Every function of the library is
   thread-safe and keeps no state between calls; only the functions that use the locale's
   charset read the environment (CHARSET). */
#ifndef XNPREP_XNPREP_H
#define XNPREP_XNPREP_H

#include <xnprep/idna.h>
#include <xnprep/pr29.h>
#include <xnprep/punycode.h>
#include <xnprep/release.h>
#include <xnprep/stringprep.h>
#include <xnprep/tld.h>
#include <xnprep/uts46.h>

#endif /* XNPREP_XNPREP_H */
