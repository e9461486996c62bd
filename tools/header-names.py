#!/usr/bin/env python3
"""How many of src/'s headers that define a class are named after a class they define.

A header counts when it defines at least one class or struct at namespace scope (nested classes,
forward declarations and enums do not count). It is named after its class when its file name
without ".h" is the name of one of those classes, or the name of the namespace they stand in
followed by the class's name (Sync::Settings in SyncSettings.h). The second share leaves out the
groups of functions: headers that declare at least as many functions as they define classes,
or that are named after their namespace (RecipeStore::Writer in RecipeStore.h).

    tools/header-names.py            the share, and the headers not named after a class
    tools/header-names.py --all      every counted header with its classes
"""
import argparse
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

_TOKENS = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"(?P<d>[^(\s]*)\(.*?\)(?P=d)"|"(?:\\.|[^"\\\n])*"|'
    r"'(?:\\.|[^'\\\n])*'|^[ \t]*#(?:\\\n|[^\n])*",
    re.S | re.M)
_CLASS_HEAD = re.compile(r'(?:^|[\s;>])(class|struct|union)\s+(?P<rest>[^;{}()]*)$')
_NAMESPACE_HEAD = re.compile(r'(?:^|\s)namespace\s*(?P<name>[\w:]*)\s*$')


def _blank(match):
    return re.sub(r'[^\n]', ' ', match.group(0))


def _without_template_heads(head):
    """The head with each `template <...>` parameter list taken out."""
    while True:
        m = re.search(r'\btemplate\s*<', head)
        if not m:
            return head
        depth, i = 1, m.end()
        while i < len(head) and depth:
            depth += {'<': 1, '>': -1}.get(head[i], 0)
            i += 1
        head = head[:m.start()] + ' ' + head[i:]


def _class_name(rest):
    """The class's name from what follows `class`: export macros, attributes, name, bases."""
    rest = re.sub(r'\[\[.*?\]\]|alignas\s*\([^)]*\)', ' ', rest)
    rest = re.split(r'(?<!:):(?!:)', rest, maxsplit=1)[0]
    words = [w for w in rest.split() if w != 'final']
    if not words:
        return ''
    return words[-1].split('::')[-1]


_FUNCTION_HEAD = re.compile(r'^[^=]*?\b(?P<name>[A-Za-z_]\w*|operator\W+)\s*\(')
_NOT_FUNCTIONS = re.compile(r'^(using|typedef|static_assert|friend|template|extern|enum|class|struct|union)\b')


def _is_function(head):
    """Whether a statement at namespace scope declares or defines a function."""
    head = ' '.join(_without_template_heads(head).split())
    m = _FUNCTION_HEAD.match(head)
    return bool(m) and not _NOT_FUNCTIONS.match(head) and not m.group('name').isupper()


def declarations_in(text):
    """The classes a header defines at namespace scope, as [(namespace path, class name)], and
    how many functions it declares or defines at namespace scope."""
    text = _TOKENS.sub(_blank, text)
    stack = []  # per open brace: ('ns', name), ('class', name) or ('other', '')
    found = []
    functions = 0
    last = 0
    for m in re.finditer(r'[{};]', text):
        ch = m.group(0)
        head = text[last:m.start()]
        last = m.end()
        at_namespace_scope = all(kind == 'ns' for kind, _ in stack)
        if ch == '}':
            if stack:
                stack.pop()
            continue
        if ch == ';':
            if at_namespace_scope and _is_function(head):
                functions += 1
            continue
        head = _without_template_heads(head).strip()
        ns = _NAMESPACE_HEAD.search(head)
        cls = _CLASS_HEAD.search(head)
        if ns:
            stack.append(('ns', ns.group('name')))
        elif head == 'extern':  # extern "C", its string blanked
            stack.append(('ns', ''))
        elif cls and not re.search(r'\benum\s+$', head[:cls.start(1)]) and '=' not in cls.group('rest'):
            name = _class_name(cls.group('rest'))
            if name and at_namespace_scope:
                found.append(('::'.join(n for _, n in stack if n), name))
            stack.append(('class', name))
        else:
            if at_namespace_scope and _is_function(head):
                functions += 1
            stack.append(('other', ''))
    return found, functions


def classes_in(text):
    return declarations_in(text)[0]


def named_after_class(path, classes):
    base = os.path.splitext(os.path.basename(path))[0]
    for ns, name in classes:
        if base == name:
            return True
        if ns and base == ns.split('::')[-1] + name:
            return True
    return False


def named_after_namespace(path, classes):
    """Whether the file is named after the namespace its classes stand in (RecipeStore::Writer in
    RecipeStore.h, rtf_parser::Parser in RtfParser.h)."""
    base = os.path.splitext(os.path.basename(path))[0].lower()
    return any(ns and ns.split('::')[-1].replace('_', '').lower() == base for ns, _ in classes)


def headers(root):
    src = os.path.join(root, 'src')
    for folder, _, files in os.walk(src):
        for f in files:
            if f.endswith('.h'):
                path = os.path.join(folder, f)
                yield os.path.relpath(path, src), path


def survey(root):
    """(header, classes, named after one, a group of functions) for each header that defines a
    class. A header declaring at least as many functions as it defines classes is a group of
    functions with the types they take and give; so is one named after its namespace."""
    rows = []
    for rel, path in sorted(headers(root)):
        with open(path, encoding='utf-8') as f:
            classes, functions = declarations_in(f.read())
        if classes:
            group = functions >= len(classes) or named_after_namespace(rel, classes)
            rows.append((rel, classes, named_after_class(rel, classes), group))
    return rows


def share(part, whole):
    return f"{part} of {whole}: {100.0 * part / whole if whole else 0:.0f} %"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--all', action='store_true', help='list every counted header')
    parser.add_argument('--root', default=ROOT, help='the source tree (default: this one)')
    args = parser.parse_args()
    rows = survey(args.root)
    for rel, classes, named, group in rows:
        if args.all or not named:
            names = ', '.join(f'{ns}::{n}' if ns else n for ns, n in classes)
            mark = '  ' if named else ('g ' if group else '- ')
            print(f'{mark}{rel}: {names}')
    named = sum(1 for row in rows if row[2])
    classes_first = sum(1 for row in rows if row[2] or not row[3])
    print(f'headers that define a class, named after one: {share(named, len(rows))}')
    print(f'the same without groups of functions (g): {share(named, classes_first)}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
