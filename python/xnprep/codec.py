# SPDX-License-Identifier: MIT
"""Importing this module registers two codecs, which work like the standard library's
"idna" codec:

    "xnprep-idna2003"  encode: IDNA2003 ToASCII of the name; decode: ToUnicode.
    "xnprep-uts46"     encode: UTS #46 ToASCII with every check (Nontransitional);
                       decode: UTS #46 ToUnicode, which fails when it records status codes.

    >>> import xnprep.codec
    >>> "bücher.example".encode("xnprep-idna2003")
    b'xn--bcher-kva.example'
    >>> b"xn--bcher-kva.example".decode("xnprep-idna2003")
    'bücher.example'

Decoding reads the bytes as UTF-8.  A failure raises UnicodeError, as the "idna" codec
does, with the xnprep.Error behind it as its __cause__.  Only errors="strict" is supported.
"""
import codecs
from typing import Callable, Optional, Tuple

from . import Error, to_ascii, to_unicode, uts46_to_ascii, uts46_to_unicode


def _checked(errors: str) -> None:
    if errors != "strict":
        raise UnicodeError(f"unsupported error handling {errors}")


def _codec(name: str, encode_name: Callable[[str], str],
           decode_name: Callable[[str], str]) -> codecs.CodecInfo:
    def encode(text: str, errors: str = "strict") -> Tuple[bytes, int]:
        _checked(errors)
        try:
            return encode_name(text).encode("ascii"), len(text)
        except Error as failure:
            raise UnicodeError(str(failure)) from failure

    def decode(data: bytes, errors: str = "strict") -> Tuple[str, int]:
        _checked(errors)
        try:
            return decode_name(bytes(data).decode("utf-8")), len(data)
        except Error as failure:
            raise UnicodeError(str(failure)) from failure

    return codecs.CodecInfo(encode, decode, name=name)


CODECS = {
    "xnprep-idna2003": _codec("xnprep-idna2003", to_ascii, to_unicode),
    "xnprep-uts46": _codec("xnprep-uts46", uts46_to_ascii, uts46_to_unicode),
}


def _search(name: str) -> Optional[codecs.CodecInfo]:
    return CODECS.get(name.replace("_", "-"))


codecs.register(_search)
