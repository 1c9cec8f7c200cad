#!/usr/bin/env python3
"""check-alone.py [--update] TREE [JOBS]: checks that every source and header compiles on its own.

A tree that compiles its folders in batches (unity builds) lets one file's includes cover for
another's: a file that forgets an include still compiles there, and fails in a tree that compiles
it alone, as a developer's default tree does. This check takes each batched source out of its
batch and each header of src/, tests/ and bench/ into a file of its own, with the flags of its
folder's target read from TREE's compile_commands.json (files the tree compiles alone anyway are
left to the build).

Compiling every file alone costs several times a batched build, so the check remembers what
passed: compiled-alone.sha256 beside this script lists, for each file, a hash of the compiler's
kind and major version, its flags, and the name and content of each file of the checkout and
the tree that it includes, directly or through another of ours, as the compiler finds them
(every #include line counts, whatever #if it stands in). Whether a file includes what it uses
is a property of our files, so an update of the system's compiler or libraries keeps the list,
while any change to a file of ours that the file includes has it compiled again. Following the
includes costs far less than asking the preprocessor, which reads every system header again
for each file. A file whose hash is listed is not compiled.
--update writes the list anew from the files that pass (on a tree configured as CI's sanitizer
tree, whose flags CI hashes); it compiles only the files whose hash is not listed. Exit code 1
names every file that does not compile on its own.
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys
import time

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
ANY_INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
KNOWN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "compiled-alone.sha256")


def compile_args(entry):
    """The entry's compiler call without its input, output and dependency file."""
    args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    kept = []
    skip = False
    for arg in args:
        if skip:
            skip = False
        elif arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
        elif arg in ("-c", "-MD", "-MMD"):
            pass
        elif os.path.normpath(os.path.join(entry["directory"], arg)) == source:
            pass
        else:
            kept.append(arg)
    return kept


def batched_sources(entry):
    """The sources a unity batch includes, or None when the entry compiles one file alone."""
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if "/Unity/unity_" not in path.replace(os.sep, "/"):
        return None
    with open(path, encoding="utf-8") as text:
        return [os.path.normpath(os.path.join(os.path.dirname(path), name))
                for name in INCLUDE.findall(text.read())]


def checks_of_tree(tree, top):
    """(label, folder, compiler call without the action, text on standard input or None)."""
    with open(os.path.join(tree, "compile_commands.json"), encoding="utf-8") as text:
        entries = json.load(text)
    checks = []
    folder_flags = {}
    for entry in entries:
        args = compile_args(entry)
        sources = batched_sources(entry)
        if sources is None:
            source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
            folder_flags.setdefault(os.path.dirname(source), (entry["directory"], args))
            continue
        for source in sources:
            folder_flags.setdefault(os.path.dirname(source), (entry["directory"], args))
            checks.append((os.path.relpath(source, top), entry["directory"], args + [source],
                           None))
    # A header takes the flags of its own folder's target, else of the nearest folder above
    # that has one, else of the target that sees the most include folders.
    widest = max(folder_flags.values(),
                 key=lambda flags: sum(a.startswith(("-I", "-isystem")) for a in flags[1]))
    for root in ("src", "tests", "bench"):
        for folder, subfolders, files in os.walk(os.path.join(top, root)):
            subfolders.sort()
            for name in sorted(files):
                if not name.endswith((".h", ".hpp")):
                    continue
                header = os.path.join(folder, name)
                directory, args = widest
                probe = folder
                while len(probe) >= len(top):
                    if probe in folder_flags:
                        directory, args = folder_flags[probe]
                        break
                    probe = os.path.dirname(probe)
                checks.append((os.path.relpath(header, top), directory,
                               args + ["-x", "c++", "-"], '#include "%s"\n' % header))
    return checks


class Checker:
    def __init__(self, tree, top):
        self.tree, self.top = tree, top
        self.compiler = self.kind_and_major(self.first_compiler(tree))
        self.contents = {}
        self.include_lines = {}
        self.own = tuple(os.path.join(path, "") for path in (tree, top))

    @staticmethod
    def kind_and_major(compiler):
        """'gcc 12' or 'clang 14': a point release of the same compiler keeps the list."""
        macros = subprocess.run([compiler, "-x", "c++", "-dM", "-E", os.devnull], text=True,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
        found = dict(re.findall(r"^#define (__clang_major__|__GNUC__) (\d+)$", macros,
                                re.MULTILINE))
        if "__clang_major__" in found:
            return "clang " + found["__clang_major__"]
        if "__GNUC__" in found:
            return "gcc " + found["__GNUC__"]
        version = subprocess.run([compiler, "--version"], text=True, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT).stdout
        return version.splitlines()[0] if version else ""

    @staticmethod
    def first_compiler(tree):
        with open(os.path.join(tree, "compile_commands.json"), encoding="utf-8") as text:
            entry = json.load(text)[0]
        args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
        return args[0]

    def normal(self, text):
        # The same sources in another clone or tree hash alike.
        return text.replace(self.tree, "<tree>").replace(self.top, "<top>")

    @staticmethod
    def search_path(directory, args):
        """The folders an include is looked for in: (quoted only, both), as the compiler has them."""
        quoted, both = [], []
        pending = None
        for arg in args:
            if pending is not None:
                pending.append(os.path.normpath(os.path.join(directory, arg)))
                pending = None
            elif arg in ("-iquote", "-I", "-isystem", "-idirafter"):
                pending = quoted if arg == "-iquote" else both
            elif arg.startswith("-iquote"):
                quoted.append(os.path.normpath(os.path.join(directory, arg[7:])))
            elif arg.startswith("-I"):
                both.append(os.path.normpath(os.path.join(directory, arg[2:])))
            elif arg.startswith(("-isystem", "-idirafter")):
                name = arg[8:] if arg.startswith("-isystem") else arg[10:]
                both.append(os.path.normpath(os.path.join(directory, name)))
        return quoted, both

    def includes(self, path):
        """The (kind, name) of every #include line of a file of ours."""
        if path not in self.include_lines:
            with open(path, encoding="utf-8", errors="surrogateescape") as text:
                self.include_lines[path] = ANY_INCLUDE.findall(text.read())
        return self.include_lines[path]

    def closure(self, check):
        """Every file of ours the check reads, found by following the includes of our files; a
        name found first in a system folder ends the search there, as the compiler's does."""
        label, directory, args, stdin = check
        quoted, both = self.search_path(directory, args)
        if stdin is None:
            start = [os.path.normpath(os.path.join(directory, args[-1]))]
        else:
            start = [os.path.normpath(os.path.join(directory, name))
                     for kind, name in ANY_INCLUDE.findall(stdin)]
        seen, pending = set(), [path for path in start if os.path.isfile(path)]
        while pending:
            path = pending.pop()
            if path in seen:
                continue
            seen.add(path)
            for kind, name in self.includes(path):
                folders = ([os.path.dirname(path)] + quoted if kind == '"' else []) + both
                for folder in folders:
                    found = os.path.normpath(os.path.join(folder, name))
                    if os.path.isfile(found):
                        if found.startswith(self.own):
                            pending.append(found)
                        break
        return sorted(seen)

    def content(self, path, fresh):
        if not fresh and path in self.contents:
            return self.contents[path]
        with open(path, "rb") as data:
            digest = hashlib.sha256(data.read()).hexdigest()
        if not fresh:
            self.contents[path] = digest
        return digest

    def fingerprint(self, check, files, fresh=False):
        """The compiler's kind and major version, its flags, and the name and content of every
        file of ours the check reads."""
        label, directory, args, stdin = check
        digest = hashlib.sha256()
        for part in [self.compiler, stdin or ""] + args:
            digest.update(self.normal(part).encode("utf-8", "surrogateescape") + b"\0")
        for path in files:
            digest.update(self.normal(path).encode("utf-8", "surrogateescape") + b"\0" +
                          self.content(path, fresh).encode() + b"\0")
        return digest.hexdigest()

    @staticmethod
    def compile(check):
        label, directory, args, stdin = check
        done = subprocess.run(args + ["-fsyntax-only"], cwd=directory, input=stdin, text=True,
                              stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        return done.returncode == 0, done.stdout


def read_known():
    """(file, hash) pairs that passed: a source built into several targets has one each."""
    known = set()
    if os.path.exists(KNOWN):
        with open(KNOWN, encoding="utf-8") as text:
            for line in text:
                parts = line.split()
                if len(parts) == 2:
                    known.add((parts[1], parts[0]))
    return known


def main(argv):
    update = "--update" in argv
    argv = [a for a in argv if a != "--update"]
    if len(argv) not in (1, 2):
        print("usage: check-alone.py [--update] TREE [JOBS]", file=sys.stderr)
        return 2
    started = time.monotonic()
    tree = os.path.abspath(argv[0])
    workers = int(argv[1]) if len(argv) == 2 else os.cpu_count() or 1
    top = None
    with open(os.path.join(tree, "CMakeCache.txt"), encoding="utf-8") as text:
        for line in text:
            if line.startswith("CMAKE_HOME_DIRECTORY:INTERNAL="):
                top = os.path.abspath(line.split("=", 1)[1].strip())
    if top is None:
        print("%s is not a configured tree" % tree, file=sys.stderr)
        return 2
    checks = checks_of_tree(tree, top)
    checker = Checker(tree, top)
    known = read_known()

    def one(check):
        files = checker.closure(check)
        fingerprint = checker.fingerprint(check, files)
        if (check[0], fingerprint) in known:
            return check[0], fingerprint, True, True, ""
        passed, output = checker.compile(check)
        # A file changed while it was compiled is not listed as it is now.
        if fingerprint is not None and checker.fingerprint(check, files, True) != fingerprint:
            fingerprint = None
        return check[0], fingerprint, passed, False, output

    failed, compiled, passing = [], 0, set()
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        for label, fingerprint, passed, remembered, output in pool.map(one, checks):
            compiled += not remembered
            if passed:
                if fingerprint:
                    passing.add((label, fingerprint))
            else:
                failed.append(label)
                print("== %s does not compile on its own:\n%s" % (label, output.rstrip()))
    print("%d files compile on their own (%d compiled now, %d as listed in %s), %d do not"
          % (len(checks) - len(failed), compiled, len(checks) - compiled,
             os.path.basename(KNOWN), len(failed)))
    for label in failed:
        print("  " + label)
    print("Files on their own: %d compiled of %d, %d s"
          % (compiled, len(checks), round(time.monotonic() - started)))
    if update:
        with open(KNOWN + ".new", "w", encoding="utf-8") as text:
            for label, fingerprint in sorted(passing):
                text.write("%s  %s\n" % (fingerprint, label))
        os.replace(KNOWN + ".new", KNOWN)
    elif compiled and not failed:
        print("Files compiled now are not listed: scripts/check-alone.py --update on a tree "
              "configured as CI's sanitizer tree lists them.")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
