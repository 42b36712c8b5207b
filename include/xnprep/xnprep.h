/* SPDX-License-Identifier: MIT */
/* xnprep: the whole C interface. */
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
