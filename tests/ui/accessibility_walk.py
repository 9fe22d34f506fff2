#!/usr/bin/env python3
"""Reads a running program's window through the accessibility bus, as a screen reader
does, and lists its controls.

    accessibility_walk.py <application name> <seconds to wait for its window>

Waits until the application shows a window with controls on the bus, then walks the
whole tree of its windows (the entries of grids and lists aside, which are read as
their text). Prints one line per control that takes the focus,
"control<TAB>role<TAB>name", then "controls<TAB>count". Exits 2 when no such window
came within the wait. A control whose name is empty is printed with an empty name.
"""
import sys
import time

import pyatspi


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    for index in range(desktop.childCount):
        child = desktop.getChildAtIndex(index)
        if child is not None and child.name == name:
            return child
    return None


# The entries of a grid or a list: read as their text, an empty cell included; they are
# no controls of their own.
ENTRIES = {"table cell", "list item"}


def controls(node, found, depth=0):
    """The focusable nodes below node (the node included), depth first."""
    if node is None or depth > 60:
        return found
    try:
        if node.getRoleName() in ENTRIES:
            return found
        states = node.getState()
        if states.contains(pyatspi.STATE_FOCUSABLE):
            found.append(node)
        for index in range(node.childCount):
            controls(node.getChildAtIndex(index), found, depth + 1)
    except Exception as error:  # a node that went away while it was read
        print(f"gone\t{error}", file=sys.stderr)
    return found


def main():
    name, wait = sys.argv[1], float(sys.argv[2])
    deadline = time.monotonic() + wait
    found = []
    while time.monotonic() < deadline:
        app = application(name)
        found = controls(app, []) if app is not None else []
        # The window is there once its grid is: the last control the window makes.
        if any(node.getRoleName() == "table" for node in found):
            break
        time.sleep(0.2)
    else:
        print(f"no window of {name} with controls on the accessibility bus", file=sys.stderr)
        return 2
    for node in found:
        print(f"control\t{node.getRoleName()}\t{node.name or ''}")
    print(f"controls\t{len(found)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
