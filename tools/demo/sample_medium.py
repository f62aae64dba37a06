"""The sample kit medium: a full LUMO edition in English with the 8051
tools. It grows as the engine and the registration learn more."""

import os
import shutil

import harness as h


def build(root):
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    m = h.Medium(root)
    m.code("INSTLUMO.INI", "11")  # LUMO + ENGLISH
    m.code("INST51.INI", "7")     # AM51, CC51, LK51
    m.write("license.txt", "Sample kit licence.\r\nUse it to try the setup.\r\n")
    m.write("readme.txt", "Sample kit readme.\r\n")
    return m
