# SPDX-License-Identifier: MIT
"""The exceptions of xnprep: one class per family of the library under xnprep.Error."""
from typing import AbstractSet, Optional


class Error(ValueError):
    """A failure that the library reported.

    code: the symbolic name of the library's result code ("IDNA_INVALID_LENGTH").
    message: the library's English message for it.
    label_index: for IDNA2003 ToASCII of a name, the index (from 0) of the label that
        failed; else None.
    stringprep_code: when Nameprep refused an IDNA2003 label (IDNA_STRINGPREP_ERROR), its
        own code ("STRINGPREP_CONTAINS_PROHIBITED"); else None.
    position: for the TLD and IDNA2008 checks, the index in code points of the offending
        code point; else None.
    uts46_errors: for UTS #46, the status codes processing recorded ({"B5", "B6"}).
    output: for UTS #46 ToUnicode, the processed name it produced beside its status codes.
    """

    def __init__(self, code: str, message: str, *, label_index: Optional[int] = None,
                 stringprep_code: Optional[str] = None, position: Optional[int] = None,
                 uts46_errors: AbstractSet[str] = frozenset(),
                 output: Optional[str] = None) -> None:
        super().__init__(code, message)
        self.code = code
        self.message = message
        self.label_index = label_index
        self.stringprep_code = stringprep_code
        self.position = position
        self.uts46_errors = frozenset(uts46_errors)
        self.output = output

    def __str__(self) -> str:
        details = []
        if self.label_index is not None:
            details.append(f"label {self.label_index}")
        if self.stringprep_code is not None:
            details.append(self.stringprep_code)
        if self.position is not None:
            details.append(f"at {self.position}")
        if self.uts46_errors:
            details.append("[" + ", ".join(sorted(self.uts46_errors)) + "]")
        text = f"{self.code}: {self.message}"
        return f"{text} ({'; '.join(details)})" if details else text

    def __reduce__(self):
        # Pickled with every field, so that exceptions cross process boundaries whole
        # (multiprocessing, Spark, Dask, Ray).
        return (_rebuild, (type(self), self.code, self.message, self.label_index,
                           self.stringprep_code, self.position, self.uts46_errors,
                           self.output))


def _rebuild(cls, code, message, label_index, stringprep_code, position, uts46_errors, output):
    return cls(code, message, label_index=label_index, stringprep_code=stringprep_code,
               position=position, uts46_errors=uts46_errors, output=output)


class IDNAError(Error):
    """IDNA2003 ToASCII or ToUnicode failed (codes IDNA_*)."""


class StringprepError(Error):
    """Stringprep, or NFKC, failed (codes STRINGPREP_*)."""


class PunycodeError(Error):
    """Punycode encoding or decoding failed (codes PUNYCODE_*)."""


class TLDError(Error):
    """A TLD check or lookup failed (codes TLD_*)."""


class PR29Error(Error):
    """The text holds a PR#29 sequence (PR29_PROBLEM), or could not be read."""


class UTS46Error(Error):
    """UTS #46 processing recorded status codes (XNPREP_UTS46_ERRORS_RECORDED, with
    uts46_errors) or could not read the name (codes XNPREP_UTS46_*)."""


class IDNA2008Error(Error):
    """A name broke an IDNA2008 registration rule (codes XNPREP_IDNA2008_*)."""
