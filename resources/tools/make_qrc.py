#!/usr/bin/env python3
"""Rewrites resources/resources.qrc from the files in resources/pictures/,
so that each picture is found as ":/res/NAME.svg" or ":/res/NAME.png"."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.normpath(os.path.join(HERE, ".."))
names = sorted(n for n in os.listdir(os.path.join(RES, "pictures")) if n.endswith((".svg", ".png")))
with open(os.path.join(RES, "resources.qrc"), "w") as f:
    f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n<qresource prefix="/res">\n')
    for n in names:
        f.write('  <file alias="%s">pictures/%s</file>\n' % (n, n))
    f.write("</qresource>\n</RCC>\n")
print(len(names), "pictures")
