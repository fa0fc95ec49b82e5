#!/usr/bin/python3
"""Reads the built ZTTCP32.NET with Debian's pefile and objdump (nobody here wrote them):
the entries by ordinal and the bytes of arguments each pops (stdcall), WinSock imported by
name, the "CNFG1" timing block, the string table and the Specify Host dialog.
Usage: zttcp32_pe_test.py ZTTCP32.NET"""
import re
import struct
import subprocess
import sys
import unittest

import pefile

DLL = None
RT_STRING, RT_DIALOG, RT_RCDATA = 6, 5, 10

# Copied by hand: ordinal, entry, 32-bit arguments the program passes.
ENTRIES = [(1, "NS_NetworkInit", 3), (2, "NS_NetworkStop", 0), (3, "NS_NetworkIdle", 0),
           (4, "NS_AddrBlockEqual", 2), (5, "NS_NetworkMsg", 3), (6, "NS_FreeZoneList", 1),
           (7, "NS_FreeNodeList", 1), (8, "NS_FreeNodeStatus", 1), (9, "NS_CloseSession", 1),
           (10, "NS_GetZoneList", 3), (11, "NS_GetNodeList", 3), (12, "NS_SetNodeStatus", 4),
           (13, "NS_GetNodeStatus", 4), (14, "NS_SendAttn", 5), (15, "NS_AttnReceived", 5),
           (16, "NS_OpenRemoteSession", 4), (17, "NS_CloseRemoteSession", 3),
           (18, "NS_CallRemoteSession", 5), (19, "NS_OpenSessionReceived", 1),
           (20, "NS_CallSessionReceived", 2), (17021, "NS_NetworkVersion", 1)]
STRINGS = {1: "Unknown", 9: "the TCP/IP protocol is not set up correctly in the Network Control Panel",
           26: "Software\\Halvard Corp.\\Tessory Dex\\3.0 TCP", 30: "Local Hosts", 31: "Specify Host...",
           35: "Unable to permanently add entry to Hosts: %s", 43: "unexpected error opening file (%d).",
           45: "WinSock32 TCP/IP 3.0v3",
           50: "; This file is created and used by Tessory Dex for TCP/IP access.\n"
               "; It should contain one IP address or host name per line.\n"
               "; Lines starting with a semicolon are ignored.\n"}


def resource(pe, type_id, name):
    for t in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if t.id != type_id:
            continue
        for n in t.directory.entries:
            key = str(n.name) if n.name is not None else n.id
            if key == name:
                data = n.directory.entries[0].data.struct
                return pe.get_data(data.OffsetToData, data.Size)
    return None


class Plugin(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(DLL)

    def test_every_entry_has_its_ordinal_and_name(self):
        exports = {e.ordinal: e for e in self.pe.DIRECTORY_ENTRY_EXPORT.symbols}
        for ordinal, name, _ in ENTRIES:
            self.assertIn(ordinal, exports, name)
            self.assertEqual(exports[ordinal].name.decode(), name)
        self.assertEqual(len(exports), len(ENTRIES))

    def test_each_entry_pops_its_arguments(self):
        base = self.pe.OPTIONAL_HEADER.ImageBase
        exports = {e.ordinal: e.address for e in self.pe.DIRECTORY_ENTRY_EXPORT.symbols}
        for ordinal, name, arguments in ENTRIES:
            start = base + exports[ordinal]
            text = subprocess.run(["i686-w64-mingw32-objdump", "-d", "--no-show-raw-insn",
                                   "--start-address=%#x" % start, "--stop-address=%#x" % (start + 0x1000), DLL],
                                  capture_output=True, text=True, check=True).stdout
            ret = re.search(r"\tret\s*(\$0x[0-9a-f]+)?", text)
            self.assertIsNotNone(ret, name)
            popped = int(ret.group(1)[1:], 16) if ret.group(1) else 0
            self.assertEqual(popped, 4 * arguments, name)

    def test_winsock_is_imported_by_name(self):
        dlls = [i.dll.decode().upper() for i in self.pe.DIRECTORY_ENTRY_IMPORT]
        self.assertIn("WSOCK32.DLL", dlls)
        self.assertNotIn("WS2_32.DLL", dlls)

    def test_the_timing_block(self):
        block = resource(self.pe, RT_RCDATA, "CNFG1")
        self.assertIsNotNone(block)
        self.assertEqual(len(block), 18)
        self.assertEqual(struct.unpack("<hhIIhhh", block), (2, 1000, 60000, 180000, 5000, 2000, 10))

    def test_the_string_table(self):
        found = {}
        for t in self.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if t.id != RT_STRING:
                continue
            for block in t.directory.entries:
                data = block.directory.entries[0].data.struct
                raw = self.pe.get_data(data.OffsetToData, data.Size)
                at = 0
                for i in range(16):
                    (n,) = struct.unpack_from("<H", raw, at)
                    found[(block.id - 1) * 16 + i] = raw[at + 2:at + 2 + 2 * n].decode("utf-16-le")
                    at += 2 + 2 * n
        for number, text in STRINGS.items():
            self.assertEqual(found.get(number), text, number)

    def test_the_specify_host_dialog(self):
        raw = resource(self.pe, RT_DIALOG, 101)
        self.assertIsNotNone(raw)
        style, extended, items, x, y, cx, cy = struct.unpack_from("<IIHhhhh", raw)
        self.assertEqual((cx, cy), (185, 78))
        self.assertEqual(items, 5)
        self.assertIn("Specify Host".encode("utf-16-le"), raw)
        ids = set()
        at = 18
        for _ in range(3):  # menu, class, caption
            if raw[at:at + 2] == b"\xff\xff":
                at += 4
            else:
                while raw[at:at + 2] != b"\0\0":
                    at += 2
                at += 2
        if style & 0x40:  # DS_SETFONT
            at += 2
            while raw[at:at + 2] != b"\0\0":
                at += 2
            at += 2
        for _ in range(items):
            at = (at + 3) & ~3
            ids.add(struct.unpack_from("<H", raw, at + 16)[0])
            at += 18
            for _ in range(2):  # class, title
                if raw[at:at + 2] == b"\xff\xff":
                    at += 4
                else:
                    while raw[at:at + 2] != b"\0\0":
                        at += 2
                    at += 2
            (extra,) = struct.unpack_from("<H", raw, at)
            at += 2 + extra
        self.assertEqual(ids, {1, 2, 1000, 1001, 1002})


if __name__ == "__main__":
    DLL = sys.argv.pop(1)
    unittest.main()
