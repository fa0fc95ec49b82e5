"""The Access Privileges submenu in the running program. A file without passwords (its user
has the entire file) opened here: File > Access Privileges > Define Passwords, Define Groups
and Overview each open their dialog (found by its title, with its own items), and Done closes
it; the same commands sent straight to the frame open them as well. A file opened with a
browse-only password: the same commands sent straight to the frame open nothing (a Change
Password sent after them opens, so they were handled first)."""
import os
import sys
import tempfile
import time

from tests.gui.harness import GuiSession
from tests.gui.program_checks import FRAME_CLASS, TITLE, Checks, Program, wait_until

check = Checks()
DOCUMENT = "access.KPL"
WM_COMMAND = 0x111
# Each item: the keys after Alt+F and "a", the command (menu 22 x 256 + item), the dialog's
# title and texts of its own items that must be there.
ITEMS = [
    ("p", 0x1601, "Define Passwords", {1: "&Create", 2: "&Done", 9: "Access the &entire file"}),
    ("g", 0x1602, "Define Groups", {1: "&Create", 2: "&Done", 9: "&Passwords..."}),
    ("o", 0x1603, "Access Privileges", {1: "&Save", 2: "&Done", 20: "&Revert"}),
]


def windows_path(path):
    return "Z:" + path.replace("/", "\\")


def make_document(prog, path, passwords=()):
    steps = [("document_store_tool.exe", ("create", windows_path(path), "Dex 3.0")),
             ("sample_document_tool.exe", (windows_path(path),))]
    steps += [("document_store_tool.exe", ("password", windows_path(path), text, word))
              for text, word in passwords]
    for tool, args in steps:
        code, out = prog.wine(os.path.join(prog.bin, tool), *args)
        if code != 0:
            raise AssertionError("%s %s: %d %s" % (tool, args[0], code, out))


def items_of(prog, title):
    """{id: text} of the dialog's items, or None while there is no such window."""
    code, out = prog.wine(os.path.join(prog.bin, "dialog_items_probe.exe"), title)
    if code != 0:
        return None
    items = {}
    for line in out.splitlines():
        parts = line.split(" ", 3)
        if len(parts) >= 3 and parts[0] == "item":
            items[int(parts[1])] = parts[3] if len(parts) > 3 else ""
    return items


def post_command(gui, prog, command):
    code = gui.run(os.path.join(prog.bin, "post_message.exe"), FRAME_CLASS, hex(WM_COMMAND),
                   hex(command), "0")
    check(code == 0, "command 0x%X reached the frame" % command)


def dialog_opens(gui, prog, title, expected, how):
    window = gui.wait_window(title, timeout=60)
    items = wait_until(lambda: items_of(prog, title), what="the items of " + title)
    for item, text in expected.items():
        check(items.get(item) == text, "%s: %s shows item %d %r (%r)"
              % (how, title, item, text, items.get(item)))
    if how == "from the menu":
        gui.screenshot("access_menu_" + title.lower().replace(" ", "_"))
    # Done (item 2) closes it, as a click would.
    code = gui.run(os.path.join(prog.bin, "fill_dialog.exe"), title, "-", "", "2")
    check(code == 0, "%s: Done pressed in %s" % (how, title))
    wait_until(lambda: items_of(prog, title) is None, timeout=30, what=title + " to close")
    return window


def full_access(gui, prog, folder):
    path = os.path.join(folder, DOCUMENT)
    make_document(prog, path)
    app = prog.start(windows_path(path))
    frame = gui.wait_window(TITLE, 60)
    wait_until(lambda: (prog.probe() or {}).get("child"), timeout=60, what="the document window")
    time.sleep(1)
    for key, command, title, expected in ITEMS:
        gui.key(frame, "alt+f")
        time.sleep(0.7)
        gui.key(frame, "a")
        time.sleep(0.7)
        gui.key(frame, key)
        dialog_opens(gui, prog, title, expected, "from the menu")
    for key, command, title, expected in ITEMS:
        post_command(gui, prog, command)
        dialog_opens(gui, prog, title, expected, "sent to the frame")
    prog.quit(app)


def browse_only(gui, prog, folder):
    path = os.path.join(folder, "clerk_" + DOCUMENT)
    make_document(prog, path, passwords=[("boss", "7FF"), ("clerk", "1")])
    app = prog.gui.start(prog.exe, windows_path(path))
    # The password prompt: its title names the file.
    gui.wait_window('File ".*"', timeout=90, proc=app)
    code = gui.run(os.path.join(prog.bin, "fill_dialog.exe"), "*", "3", "clerk", "1")
    check(code == 0, "the clerk's password typed into the prompt")
    gui.wait_window(TITLE, timeout=90, proc=app)
    time.sleep(1)
    for _, command, _, _ in ITEMS:
        post_command(gui, prog, command)
    post_command(gui, prog, 0x207)  # Change Password: handled after the three
    gui.wait_window("Change Password", timeout=60)
    for _, _, title, _ in ITEMS:
        check(items_of(prog, title) is None, "without the entire file %s does not open" % title)
    code = gui.run(os.path.join(prog.bin, "fill_dialog.exe"), "Change Password", "-", "", "2")
    check(code == 0, "Change Password cancelled")
    wait_until(lambda: items_of(prog, "Change Password") is None, timeout=30,
               what="Change Password to close")
    prog.quit(app)


def main():
    build = os.environ["TESSORY_BUILD_DIR"]
    with GuiSession(build) as gui:
        prog = Program(gui, build)
        prog.reset_ini(Window="0 0 800 600")
        with tempfile.TemporaryDirectory(dir=os.path.join(build, "screenshots")) as folder:
            full_access(gui, prog, folder)
            browse_only(gui, prog, folder)
    print("access menu test: %d failed" % len(check.failures))
    sys.exit(1 if check.failures else 0)


if __name__ == "__main__":
    main()
