# SPDX-License-Identifier: MIT
"""xnprep: internationalized domain names and string preparation at C speed.

IDNA2003 (RFC 3490) ToASCII and ToUnicode, Punycode (RFC 3492), Stringprep (RFC 3454) with
its nine profiles, NFKC with Unicode 3.2.0 data, TLD and PR#29 checks, UTS #46 processing
and the IDNA2008 registration checks, over the xnprep C library.  Every function takes
and returns str; failures raise a subclass of xnprep.Error.  The *_many functions convert
an iterable in bulk with the GIL released.  `import xnprep.codec` registers the codecs
"xnprep-idna2003" and "xnprep-uts46".
"""
from ._errors import (Error, IDNA2008Error, IDNAError, PR29Error, PunycodeError,
                      StringprepError, TLDError, UTS46Error)
from ._xnprep import (__version__, idna2008_check, label_to_ascii, label_to_unicode, nfkc,
                      pr29_check, prepare, prepare_many, profiles, punycode_decode,
                      punycode_encode, tld_check, tld_get, to_ascii, to_ascii_many,
                      to_unicode, to_unicode_many, unicode_versions, uts46_to_ascii,
                      uts46_to_ascii_many, uts46_to_unicode, uts46_to_unicode_many)

__all__ = [
    "Error", "IDNAError", "StringprepError", "PunycodeError", "TLDError", "PR29Error",
    "UTS46Error", "IDNA2008Error",
    "to_ascii", "to_unicode", "label_to_ascii", "label_to_unicode", "prepare", "nfkc",
    "punycode_encode", "punycode_decode", "tld_get", "tld_check", "pr29_check",
    "uts46_to_ascii", "uts46_to_unicode", "idna2008_check",
    "to_ascii_many", "to_unicode_many", "prepare_many", "uts46_to_ascii_many",
    "uts46_to_unicode_many",
    "profiles", "unicode_versions", "__version__",
]
