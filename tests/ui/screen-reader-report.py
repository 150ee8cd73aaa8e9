#!/usr/bin/python3
"""What a screen reader gets from the window through AT-SPI, control by control.

Run by hand, not a test: it needs an X server, a session bus and the AT-SPI
bus (at-spi2-core), for instance

    tests/ui/with-xvfb.sh dbus-run-session -- tests/ui/screen-reader-report.py build/app/velvarin

(the system Python, which Debian's python3-gi serves).

It starts the program with accessibility on, finds its window on the
accessibility bus, types a key into the key field, and prints each object's
role, name, description and the text it exposes (the key field's text among
them, which must not be the key). Then it copies the typed text (Alt+C), a
plain text that leaves the clipboard after a while, and prints what a screen
reader hears of it: the copy button's description, changed once.
"""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

KEY = "Zq7Xw9Jk2V"


def find_application(name, seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name:
                return app
        time.sleep(0.2)
    return None


def text_of(node):
    text = node.get_text_iface()
    if text is None:
        return None
    return text.get_text(0, text.get_character_count())


def walk(node, depth=0):
    role = node.get_role_name()
    name = node.get_name()
    description = node.get_description()
    states = node.get_state_set()
    flags = [s for s, state in (("focusable", Atspi.StateType.FOCUSABLE),
                                ("focused", Atspi.StateType.FOCUSED)) if states.contains(state)]
    text = text_of(node)
    line = f"{'  ' * depth}{role}: «{name}»"
    if description:
        line += f" — «{description}»"
    if text is not None:
        line += f" [texto: «{text}»]"
    if flags:
        line += f" ({', '.join(flags)})"
    print(line)
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, depth + 1)


def report_copy_notice(seconds=3):
    """Copies the input box with Alt+C and prints the description changes a
    screen reader is sent meanwhile."""
    heard = []

    def on_change(event):
        heard.append(f"{event.source.get_role_name()} «{event.source.get_name()}»: «{event.source.get_description()}»")

    listener = Atspi.EventListener.new(on_change)
    listener.register("object:property-change:accessible-description")
    subprocess.run(["xdotool", "key", "alt+c"], env=dict(os.environ, LC_ALL="C.UTF-8"), check=True)
    deadline = time.time() + seconds
    while time.time() < deadline:
        GLib.MainContext.default().iteration(False)
        time.sleep(0.05)
    listener.deregister("object:property-change:accessible-description")
    print(f"Tras Alt+C, en {seconds} s, cambios de descripción: {len(heard)}")
    for line in heard:
        print(f"  {line}")


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1", QT_QPA_PLATFORM="xcb")
    program = subprocess.Popen([sys.argv[1]], env=env)
    try:
        app = find_application("Velvarin")
        if app is None:
            sys.exit("FAIL: Velvarin is not on the accessibility bus")
        time.sleep(1)
        # The key, typed into the key field: one Tab from the radio button.
        subprocess.run(["xdotool", "search", "--sync", "--name", "^Velvarin 1", "windowfocus", "--sync"],
                       env=dict(os.environ, LC_ALL="C.UTF-8"), check=True, stdout=subprocess.DEVNULL)
        subprocess.run(["xdotool", "key", "Tab"], env=dict(os.environ, LC_ALL="C.UTF-8"), check=True)
        subprocess.run(["xdotool", "type", "--delay", "30", KEY], env=dict(os.environ, LC_ALL="C.UTF-8"), check=True)
        # And a text into the input box, which shows that typing arrives.
        subprocess.run(["xdotool", "key", "Tab"], env=dict(os.environ, LC_ALL="C.UTF-8"), check=True)
        subprocess.run(["xdotool", "type", "--delay", "30", "hola"], env=dict(os.environ, LC_ALL="C.UTF-8"), check=True)
        time.sleep(1)
        walk(app)
        report_copy_notice()
    finally:
        program.terminate()
        program.wait()


if __name__ == "__main__":
    main()
