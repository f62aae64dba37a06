"""Prints the test classes of a Wine test module, separated by ';', for
CMake: those that define test methods or inherit them from a class of the
same module. Read from the source (nothing is imported, no Wine starts)."""

import ast
import sys


def test_classes(path):
    with open(path, encoding="utf-8") as f:
        tree = ast.parse(f.read(), path)
    classes = [node for node in tree.body if isinstance(node, ast.ClassDef)]
    own = {}
    for c in classes:
        own[c.name] = any(isinstance(n, ast.FunctionDef) and n.name.startswith("test") for n in c.body)

    def has_tests(c, seen=()):
        if own[c.name]:
            return True
        for base in c.bases:
            if isinstance(base, ast.Name) and base.id in own and base.id not in seen:
                parent = next(k for k in classes if k.name == base.id)
                if has_tests(parent, seen + (c.name,)):
                    return True
        return False

    return [c.name for c in classes if has_tests(c)]


if __name__ == "__main__":
    print(";".join(test_classes(sys.argv[1])))
