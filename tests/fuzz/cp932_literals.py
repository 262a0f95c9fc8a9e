#!/usr/bin/env python3
"""Narrow literals as code page 932 bytes for a compiler without -fexec-charset=CP932 (clang).

The program's narrow string and character literals must reach it as CP932 bytes; g++ does that with
-fexec-charset=CP932 through glibc's iconv. clang rejects the flag, so the clang build compiles each
translation unit in two steps: preprocess, rewrite every narrow literal that holds non-ASCII text
as octal escapes of its CP932 bytes, compile the result. The bytes come from glibc's iconv itself,
so the one-way mappings (U+301C and U+FF5E to 81 60, U+00A5 to 5C) come out as g++ has them.

  cp932_literals.py rewrite IN OUT         rewrites one preprocessed file
  cp932_literals.py cxx COMPILER ARGS...   a compiler command, run through the two steps
  cp932_literals.py compare SOURCE...      g++ with -fexec-charset against g++ on the rewrite: the
                                           .rodata sections must be equal (run from a g++ build
                                           folder with compile_commands.json)
"""
import ctypes
import ctypes.util
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

CHARSET_FLAGS = ("-fexec-charset=CP932", "-finput-charset=UTF-8")


class Iconv:
    """glibc's iconv from UTF-8 to CP932: the converter g++ uses for -fexec-charset."""

    def __init__(self):
        libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        libc.iconv_open.restype = ctypes.c_void_p
        libc.iconv_open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        libc.iconv.restype = ctypes.c_size_t
        libc.iconv.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_char_p),
                               ctypes.POINTER(ctypes.c_size_t), ctypes.POINTER(ctypes.c_char_p),
                               ctypes.POINTER(ctypes.c_size_t)]
        self.libc = libc
        self.cd = libc.iconv_open(b"CP932", b"UTF-8")
        if self.cd in (None, ctypes.c_void_p(-1).value):
            raise OSError("iconv_open CP932")

    def encode(self, text: bytes) -> bytes:
        out = ctypes.create_string_buffer(len(text) * 2 + 16)
        inbuf = ctypes.c_char_p(text)
        inleft = ctypes.c_size_t(len(text))
        outptr = ctypes.c_char_p(ctypes.addressof(out))
        outleft = ctypes.c_size_t(len(out))
        result = self.libc.iconv(self.cd, ctypes.byref(inbuf), ctypes.byref(inleft),
                                 ctypes.byref(outptr), ctypes.byref(outleft))
        if result == ctypes.c_size_t(-1).value or inleft.value:
            raise ValueError("not convertible to CP932: %r" % text.decode("utf-8", "replace"))
        return out.raw[:len(out) - outleft.value]


_iconv = None


def cp932(text: bytes) -> bytes:
    global _iconv
    if _iconv is None:
        _iconv = Iconv()
    return _iconv.encode(text)


def octal(data: bytes) -> bytes:
    # Always three digits: an octal escape never runs on into the character after it.
    return b"".join(b"\\%03o" % byte for byte in data)


HEX = b"0123456789abcdefABCDEF"
WORD = re.compile(rb"[0-9A-Za-z_]")


def convert_escaped(body: bytes) -> bytes:
    """The body of a narrow "..." or '...' literal: escapes kept, text converted."""
    out = []
    i = 0
    text_start = 0
    n = len(body)

    def flush(end):
        chunk = body[text_start:end]
        if chunk:
            out.append(chunk if chunk.isascii() else octal(cp932(chunk)))

    while i < n:
        if body[i] != 0x5C:  # backslash
            i += 1
            continue
        flush(i)
        kind = body[i + 1:i + 2]
        if kind in (b"u", b"U"):
            digits = 4 if kind == b"u" else 8
            code = int(body[i + 2:i + 2 + digits], 16)
            out.append(octal(cp932(chr(code).encode("utf-8"))))
            i += 2 + digits
        elif kind == b"x":
            j = i + 2
            while j < n and body[j] in HEX:
                j += 1
            out.append(body[i:j])
            i = j
        elif kind in b"01234567" and kind:
            j = i + 1
            while j < n and j < i + 4 and body[j] in b"01234567":
                j += 1
            out.append(body[i:j])
            i = j
        else:
            out.append(body[i:i + 2])
            i += 2
        text_start = i
    flush(n)
    return b"".join(out)


def convert_raw(body: bytes) -> bytes:
    """The body of a narrow raw literal as the body of an ordinary one."""
    out = []
    for ch in re.findall(rb"[\x00-\x7f]|[\x80-\xff]+", body):
        if ch[0] >= 0x80:
            out.append(octal(cp932(ch)))
        elif ch in (b'"', b"\\"):
            out.append(b"\\" + ch)
        elif ch == b"\n":
            out.append(b"\\n")
        elif ch[0] < 0x20 or ch[0] == 0x7F:
            out.append(octal(ch))
        else:
            out.append(ch)
    return b"".join(out)


START = re.compile(rb'(?m)^[ \t]*#[^\n]*|(u8|u|U|L)?(R?)(["\'])')


def ends_pp_number(data: bytes, pos: int) -> bool:
    """Whether the run of word characters before pos is a number (a ' there separates digits)."""
    j = pos
    while j > 0 and (WORD.match(data, j - 1) or data[j - 1] in b".'"):
        j -= 1
    run = data[j:pos].lstrip(b".")
    return bool(run) and run[:1].isdigit()


def rewrite(data: bytes) -> bytes:
    """A preprocessed translation unit with its narrow non-ASCII literals as CP932 escapes."""
    if data.isascii():
        return data
    out = []
    pos = 0
    scan = 0
    n = len(data)
    while True:
        m = START.search(data, scan)
        if not m:
            break
        if m.group(3) is None:  # a directive or line marker: its file name stays as it is
            scan = m.end()
            continue
        start = m.start()
        prefix, raw, quote = m.group(1) or b"", m.group(2), m.group(3)
        if start > 0 and WORD.match(data, start - 1):
            # The "prefix" is the tail of a longer word: the quote stands alone.
            if quote == b"'" and ends_pp_number(data, m.start(3)):
                scan = m.end()
                continue
            prefix, raw, start = b"", b"", m.start(3)
            if m.group(2):
                # ...R" after a word: an ordinary literal after an identifier ending in R.
                start = m.start(3)
        if raw and quote == b'"':
            open_paren = data.index(b"(", m.end())
            delim = data[m.end():open_paren]
            close = data.index(b")" + delim + b'"', open_paren)
            body = data[open_paren + 1:close]
            end = close + len(delim) + 2
            if not prefix and not body.isascii():
                out.append(data[pos:start])
                out.append(b'"' + convert_raw(body) + b'"')
                pos = end
            scan = end
            continue
        body_start = m.start(3) + 1
        j = body_start
        while j < n and data[j] != quote[0]:
            if data[j] == 0x5C:
                j += 1
            elif data[j] == 0x0A:
                raise ValueError("unterminated literal at offset %d" % start)
            j += 1
        body = data[body_start:j]
        end = j + 1
        if not prefix and (not body.isascii() or b"\\u" in body or b"\\U" in body):
            out.append(data[pos:body_start])
            out.append(convert_escaped(body))
            pos = j
        scan = end
    out.append(data[pos:])
    return b"".join(out)


def split_compile(args):
    """The compile command's pieces: output, source, dependency flags, the rest."""
    output = None
    source = None
    deps = []
    rest = []
    i = 0
    while i < len(args):
        a = args[i]
        if a in CHARSET_FLAGS:
            pass
        elif a == "-o":
            output = args[i + 1]
            i += 1
        elif a in ("-MF", "-MT", "-MQ"):
            deps += [a, args[i + 1]]
            i += 1
        elif a in ("-MD", "-MMD"):
            deps.append(a)
        elif not a.startswith("-") and a.endswith((".cpp", ".cc", ".cxx")):
            source = a
        else:
            rest.append(a)
        i += 1
    return output, source, deps, rest


def run_cxx(compiler, args):
    stripped = [a for a in args if a not in CHARSET_FLAGS]
    output, source, deps, rest = split_compile(args)
    if "-c" not in args or source is None or output is None:
        return subprocess.call([compiler] + stripped)
    base = output + ".cp932"
    pre = base + ".ii"
    cmd = [compiler] + [a for a in rest if a != "-c"] + deps + ["-E", source, "-o", pre]
    status = subprocess.call(cmd)
    if status:
        return status
    try:
        with open(pre, "rb") as f:
            data = f.read()
        rewritten = base + ".rw.ii"
        with open(rewritten, "wb") as f:
            f.write(rewrite(data))
        return subprocess.call([compiler] + rest + ["-Wno-unused-command-line-argument",
                                                    "-x", "c++-cpp-output", rewritten, "-o", output])
    finally:
        for path in (pre, base + ".rw.ii"):
            if os.path.exists(path):
                os.remove(path)


def rodata(obj):
    """The object's read-only data sections, by name."""
    listing = subprocess.run(["objdump", "-h", obj], capture_output=True, text=True, check=True).stdout
    names = sorted(set(re.findall(r"\s(\.rodata\S*)", listing)))
    sections = {}
    with tempfile.TemporaryDirectory() as tmp:
        for name in names:
            path = os.path.join(tmp, "s")
            subprocess.run(["objcopy", "-O", "binary", "--only-section=" + name, obj, path], check=True)
            with open(path, "rb") as f:
                sections[name] = f.read()
    return sections


def compare(sources):
    """Each source compiled by its g++ command, and by g++ on the rewrite: equal .rodata."""
    with open("compile_commands.json") as f:
        commands = {os.path.realpath(c["file"]): c for c in json.load(f)}
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        for source in sources:
            entry = commands.get(os.path.realpath(source))
            if entry is None:
                print("compare: no compile command for", source)
                failed += 1
                continue
            args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
            args = [a for a in args if not a.endswith("ccache")]
            compiler, args = args[0], args[1:]
            _, src, _, rest = split_compile(args)
            plain = os.path.join(tmp, "plain.o")
            mine = os.path.join(tmp, "mine.o")
            # Unoptimised, without debug information and without the sanitizers (whose data names
            # the file compiled, here a temporary one): the literals' bytes are the same, and the
            # two compiles take a fraction of the time.
            flags = [a for a in rest
                     if a != "-c" and not re.fullmatch(r"-O.*|-g.*|-fsanitize.*|-fno-sanitize.*", a)]
            flags.append("-O0")
            try:
                subprocess.run([compiler] + flags + list(CHARSET_FLAGS) + ["-c", src, "-o", plain],
                               check=True, cwd=entry["directory"])
                subprocess.run([sys.executable, os.path.abspath(__file__), "cxx", compiler] + flags +
                               ["-c", src, "-o", mine], check=True, cwd=entry["directory"])
            except subprocess.CalledProcessError:
                print("compare: cannot compile", source)
                failed += 1
                continue
            if rodata(plain) != rodata(mine):
                print("compare: .rodata differs for", source)
                failed += 1
    print("compare: %d of %d sources differ" % (failed, len(sources)))
    return 1 if failed else 0


def main(argv):
    if len(argv) >= 3 and argv[1] == "cxx":
        return run_cxx(argv[2], argv[3:])
    if len(argv) == 4 and argv[1] == "rewrite":
        with open(argv[2], "rb") as f:
            data = f.read()
        with open(argv[3], "wb") as f:
            f.write(rewrite(data))
        return 0
    if len(argv) >= 3 and argv[1] == "compare":
        return compare(argv[2:])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
