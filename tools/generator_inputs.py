"""What a generator of committed files made them with, kept beside them.

A generator calls record(OUTPUT, inputs) once it has written OUTPUT: the
versions of the libraries and the files it read go to OUTPUT.inputs, one
"name version" a line. The committed copy of that file lets the check of
the committed files (tests/check_generated.cmake) say which input changed
when the files no longer match.
"""

import hashlib
import os
import zlib


def fonttools():
    import fontTools
    return ("fontTools", fontTools.version)


def zlib_library():
    # The library the bytes were deflated by, not the one Python was built with.
    return ("zlib", zlib.ZLIB_RUNTIME_VERSION)


def font(path):
    """A font file by the version its head table gives and a digest of its bytes."""
    from fontTools import ttLib
    with open(path, "rb") as data:
        digest = hashlib.sha256(data.read()).hexdigest()[:16]
    revision = ttLib.TTFont(path, lazy=True)["head"].fontRevision
    return (path.rsplit("/", 1)[-1], f"{revision:.3f} sha256:{digest}")


def data_file(path):
    """A file read as data, by a digest of its bytes."""
    with open(path, "rb") as data:
        return (path.rsplit("/", 1)[-1], "sha256:" + hashlib.sha256(data.read()).hexdigest()[:16])


def record(output, inputs):
    """Writes OUTPUT.inputs (OUTPUT a file, or a folder of them)."""
    with open(os.path.normpath(output) + ".inputs", "w", encoding="utf-8", newline="\n") as out:
        out.writelines(f"{name} {version}\n" for name, version in inputs)
