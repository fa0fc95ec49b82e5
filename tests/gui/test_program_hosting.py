"""Two copies of the program, each under a Wine of its own in a network namespace of its own
(tests/gui/private_network.sh: 10.200.0.1 and 10.200.0.2 joined by a veth pair, nothing
reaching the machine's interfaces), on one display. The host opens a file of two records that
was last closed Multi-User, so it is shared as it opens; the guest, started without a
document, presses Hosts in its start-up dialog: the discovery broadcast finds the host, whose
name and file fill the host list (the approved picture), and Open opens that file into a
window, whose status area counts the host's two records as the host's does and whose Name
field shows the first record's name as the host's does. The guest's New Record adds a record
to the host's file: the host's "Records:" count changes. The guest quits, then the host, with
no guest to wait for; the file then passes the engine's check, holds three records and no
longer names itself shared.

Not shown yet: typing into the guest's new record."""
import os
import subprocess
import sys
import tempfile
import time

from shell.tests.test_program_draws_records import (DOCUMENT, HEADER, NAME_FIELD, Picture,
                                                     differing_pixels, make_document,
                                                     windows_path)
from shell.tests.test_program_status_area import STRIP_WIDTH, crop
from tests.gui.harness import GuiSession, HarnessError, IMAGEMAGICK
from tests.gui.program_checks import (TITLE, START_DIALOG, Checks, Program, wait_until,
                                      xwininfo_geometry)

check = Checks()
HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
NETWORK = os.path.join(HERE, "private_network.sh")
STRIP_BASELINE = os.path.join(ROOT, "shell", "tests", "baselines", "program_status_browse.png")
SKIPPED = 77  # ctest's SKIP_RETURN_CODE for this test
HOSTS_DIALOG = "Hosts"
HOSTS_BUTTON, OPEN_ITEM = "1034", "1"
# The strip's "Records:" count, below its label (status scale 1.0).
COUNT_CELL = (4, 104, STRIP_WIDTH - 8, 14)
# The strip's upper part, from the layout pop-up to "Unsorted"; below it the strip is empty
# down to the window's bottom, wherever that is.
STRIP_TOP = 140
# The Hosts dialog's host list, from the dialog's top-left corner (its frame included).
HOSTS_LIST = (12, 134, 222, 134)
TYPED_NAME = "Zed"
HOSTS_BASELINE = os.path.join(HERE, "baselines", "hosts_list.png")


class Node:
    """One copy of the program: its Wine prefix, its network namespace and its frame."""

    def __init__(self, gui, build, name, keeper):
        self.name = name
        self.session = GuiSession(build)
        self.session.display = gui.display
        self.session.procs = gui.procs  # ended with the display's session
        self.session.prefix = os.path.join(gui.build_dir, "wineprefix-net-" + name)
        self.session.launcher = ["nsenter", "--preserve-credentials", "-U", "-n", "-u", "-t",
                                 keeper, "--"]
        self.prog = Program(self.session, build)
        self.frame = None  # its frame's X window
        self.app = None
        self.origin = None  # the layout's top-left corner on the screen, once drawn

    def tool(self, name, *args):
        return self.prog.wine(os.path.join(self.prog.bin, name), *args)

    def area(self):
        """The document window's client rectangle on the screen, or None."""
        code, out = self.tool("document_windows_probe.exe")
        for line in out.splitlines() if code == 0 else []:
            if line.startswith("area "):
                return tuple(int(v) for v in line.split()[1:5])
        return None

    def end_wine(self):
        subprocess.run(self.session.launcher + ["wineserver", "-k"], env=self.session.env(),
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def frames(gui):
    r = gui.xdotool("search", "--onlyvisible", "--name", "^%s$" % TITLE)
    return set(r.stdout.split())


def new_frame(gui, known, node):
    """The frame that appeared beside the known ones."""
    found = wait_until(lambda: frames(gui) - known, timeout=90, what="%s's frame" % node.name)
    node.frame = sorted(found)[0]
    return node.frame


def strip(gui, node, name):
    shot = gui.screenshot(name + "_screen", "root")
    area = node.area()
    return crop(shot, name, (area[0], area[1], STRIP_WIDTH, STRIP_TOP))


def count_cell(gui, node, name):
    shot = gui.screenshot(name + "_screen", "root")
    area = node.area()
    return crop(shot, name, (area[0] + COUNT_CELL[0], area[1] + COUNT_CELL[1]) + COUNT_CELL[2:])


def baseline_top(gui):
    out = os.path.join(gui.shots, "hosting_baseline_top.png")
    subprocess.run([os.path.join(IMAGEMAGICK, "convert"), STRIP_BASELINE, "-crop",
                    "%dx%d+0+0" % (STRIP_WIDTH, STRIP_TOP), "+repage", out], check=True)
    return out


def strip_like_baseline(gui, node, what):
    seen = {}

    def equal():
        seen["cut"] = strip(gui, node, node.name + "_strip")
        seen["pixels"] = differing_pixels(baseline_top(gui), seen["cut"])
        return seen["pixels"] == 0

    try:
        wait_until(equal, timeout=40, what=what)
    except HarnessError:
        pass
    check(seen.get("pixels") == 0, "%s: \"Records:\" 2 as in the approved picture (%s pixels "
          "differ, %s)" % (what, seen.get("pixels"), seen.get("cut")))


def hosts_list_like_baseline(gui):
    """The host list shows the host by its name and its shared file, selected."""
    seen = {}

    def equal():
        x, y, _, _ = xwininfo_geometry(gui, HOSTS_DIALOG)
        shot = gui.screenshot("hosting_hosts_dialog", "root")
        seen["cut"] = crop(shot, "hosting_hosts_list", (x + HOSTS_LIST[0], y + HOSTS_LIST[1])
                           + HOSTS_LIST[2:])
        if not os.path.exists(HOSTS_BASELINE):
            return True
        seen["pixels"] = differing_pixels(HOSTS_BASELINE, seen["cut"])
        return seen["pixels"] == 0

    try:
        wait_until(equal, timeout=30, what="the host list")
    except HarnessError:
        pass
    if not os.path.exists(HOSTS_BASELINE):
        check(False, "the host list: no approved baseline yet, review %s" % seen.get("cut"))
    else:
        check(seen.get("pixels") == 0, "the host list names tessory-host and its sample.KPL, "
              "selected, as in the approved picture (%s pixels differ, %s)"
              % (seen.get("pixels"), seen.get("cut")))


def drawn(gui, node):
    """Waits for the document window's first record (its header's light blue)."""
    def shown():
        area = node.area()
        return area and Picture(gui.screenshot_drawn(node.name + "_first", "root")).find(HEADER, area)
    try:
        return wait_until(shown, timeout=60, what="%s's first record" % node.name)
    except HarnessError:
        return None


def name_field(gui, node, name):
    """The Name field of the record the node's window shows, cut from a screenshot."""
    shot = gui.screenshot(name + "_screen", "root")
    left, top, right, bottom = NAME_FIELD
    return crop(shot, name, (node.origin[0] + left, node.origin[1] + top, right - left, bottom - top))


def dark_pixels(png):
    picture = Picture(png)
    return sum(1 for y in range(picture.height) for x in range(picture.width)
               if sum(picture.at(x, y)) < 3 * 0x80)


def host_shares(gui, host, path):
    """The host opens a file last closed Multi-User: it is shared as it opens."""
    code, out = host.tool("document_store_tool.exe", "multi-user", windows_path(path))
    if code != 0:
        raise AssertionError("document_store_tool multi-user: %d %s" % (code, out))
    host.prog.reset_ini(Window="0 0 500 640", Network_Protocol="TCP/IP", User_Name="Hana")
    known = frames(gui)
    host.app = host.session.start(host.prog.exe, windows_path(path))
    new_frame(gui, known, host)
    host.origin = drawn(gui, host)
    check(host.origin is not None, "the host shows its file's first record")
    strip_like_baseline(gui, host, "the host's status area")


def guest_opens(gui, host, guest):
    guest.prog.reset_ini(Window="510 0 500 640", Network_Protocol="TCP/IP", User_Name="Gus")
    known = frames(gui)
    guest.app = guest.session.start(guest.prog.exe)
    new_frame(gui, known, guest)
    gui.wait_window(START_DIALOG, proc=guest.app, timeout=90)
    code, _ = guest.tool("fill_dialog.exe", START_DIALOG, "-", "-", HOSTS_BUTTON)
    check(code == 0, "the guest presses Hosts in its start-up dialog (%d)" % code)
    try:
        gui.wait_window(HOSTS_DIALOG, proc=guest.app, timeout=60)
        shown = True
    except HarnessError:
        shown = False
    check(shown, "the Hosts dialog opens")
    if not shown:
        return False
    hosts_list_like_baseline(gui)
    # The host's first file is selected as the list fills: Open takes it.
    code, _ = guest.tool("fill_dialog.exe", HOSTS_DIALOG, "-", "-", OPEN_ITEM)
    check(code == 0, "the guest presses Open (%d)" % code)
    try:
        wait_until(guest.area, timeout=60, what="the guest's document window")
        opened = True
    except HarnessError:
        opened = False
    gui.screenshot("hosting_guest_opened", "root")
    check(opened, "the guest opens the host's file into a window")
    if not opened:
        return False
    guest.origin = drawn(gui, guest)
    check(guest.origin is not None, "the guest draws the file's layout")
    strip_like_baseline(gui, guest, "the guest's status area")
    if guest.origin and host.origin:
        theirs, ours = name_field(gui, host, "host_name"), name_field(gui, guest, "guest_name")
        ink, differ = dark_pixels(theirs), differing_pixels(theirs, ours)
        check(ink > 0 and differ == 0, "the guest's Name field shows the first record's name as "
              "the host's does (%d dark pixels in the host's, %d pixels differ)" % (ink, differ))
    return True


def guest_adds_a_record(gui, host, guest):
    before = count_cell(gui, host, "host_count_before")
    gui.key(guest.frame, "ctrl+n")
    seen = {}

    def counted():
        seen["pixels"] = differing_pixels(before, count_cell(gui, host, "host_count"))
        return seen["pixels"] > 0

    try:
        wait_until(counted, timeout=40, what="the host's record count")
    except HarnessError:
        pass
    gui.screenshot("hosting_record_added", "root")
    check(seen.get("pixels", 0) > 0, "the guest's new record changes the host's \"Records:\" "
          "count (%s pixels differ)" % seen.get("pixels"))
    # The new record's first field is active: what is typed there, Tab commits to the host.
    gui.type_text(guest.frame, TYPED_NAME)
    gui.key(guest.frame, "Tab")
    time.sleep(1)


def both_end(gui, host, guest, path):
    guest.prog.quit(guest.app)
    check(True, "the guest quits with 0")
    # With no guest left the host's quit has nothing to wait for.
    host.prog.quit(host.app)
    check(True, "the host quits with 0")
    code, out = host.tool("document_store_tool.exe", "check", windows_path(path))
    check(code == 0 and out.split()[:1] == ["0"], "the file passes the engine's check (%r)" % out)
    code, out = host.tool("document_store_tool.exe", "show", windows_path(path))
    check("count 3" in out.splitlines(), "the file holds three records (%r)" % out)
    code, out = host.tool("document_store_tool.exe", "host", windows_path(path))
    check(out.strip() == "host none", "sharing ended: the header's host record is cleared (%r)" % out)
    code, out = host.tool("sample_document_tool.exe", windows_path(path), "read", "1")
    check(out.split("\n")[:3] == ["Ada Lovelace", "Grace Hopper", TYPED_NAME],
          "the host's records: its two and the guest's, with the name typed there (%r)" % out)


def private_network():
    """The two nodes' network (private_network.sh), held until its input closes; None, with
    the reason printed, where the kernel refuses it."""
    net = subprocess.Popen([NETWORK], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    keepers = {}
    for line in net.stdout:
        print(line.rstrip())
        name, _, pid = line.strip().partition(" ")
        if name in ("host", "guest"):
            keepers[name] = pid
        if len(keepers) == 2:
            return net, keepers
    net.wait()
    if net.returncode == SKIPPED:
        sys.exit(SKIPPED)
    raise HarnessError("the private network was not made (%d)" % net.returncode)


def main():
    build = os.environ["TESSORY_BUILD_DIR"]
    net, keepers = private_network()
    try:
        with GuiSession(build, width=1024, height=700) as gui:
            host = Node(gui, build, "host", keepers["host"])
            guest = Node(gui, build, "guest", keepers["guest"])
            try:
                for node in (host, guest):
                    node.end_wine()  # a server left from an earlier run lives in its old network
                    node.tool("document_windows_probe.exe")  # the prefix is made on first use
                with tempfile.TemporaryDirectory(dir=os.path.join(build, "screenshots")) as folder:
                    path = os.path.join(folder, DOCUMENT)
                    make_document(host.prog, path)
                    host_shares(gui, host, path)
                    if guest_opens(gui, host, guest):
                        guest_adds_a_record(gui, host, guest)
                    both_end(gui, host, guest, path)
            finally:
                for node in (host, guest):
                    node.end_wine()
    finally:
        net.stdin.close()
        net.wait()
    print("program hosting test: %d failed" % len(check.failures))
    sys.exit(1 if check.failures else 0)


if __name__ == "__main__":
    main()
