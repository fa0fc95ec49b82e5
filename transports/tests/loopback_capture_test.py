#!/usr/bin/python3
"""Captures the loopback traffic of two transport instances with tshark (Debian's, which
nobody here wrote) and reads it back: every TCP stream on port 5003 is a row of messages
with a big-endian total length, a type of the table and a zero byte, and the calls,
replies and status messages have the lengths of what the instances sent; the discovery
datagrams carry the service tag.
Usage: loopback_capture_test.py transport_loopback_test capture.pcapng"""
import collections
import os
import shutil
import signal
import struct
import subprocess
import sys
import time
import unittest

TEST = CAPTURE = None
TYPES = {1, 2, 17, 18, 33, 34, 49, 50, 51, 65}
RUN = "Loopback.CallsGetTheirReplies*:Loopback.NodeStatusIsServed*:Loopback.TheHostsFileGives*"


def walk(stream):
    """The messages of one direction of a stream, as (length, type); None if it does not parse."""
    messages, at = [], 0
    while at < len(stream):
        if len(stream) - at < 4:
            return None
        length, kind, zero = struct.unpack_from(">HBB", stream, at)
        if length < 4 or zero != 0 or kind not in TYPES or at + length > len(stream):
            return None
        messages.append((length, kind))
        at += length
    return messages


class Capture(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if shutil.which("tshark") is None:
            raise unittest.SkipTest("tshark is not installed")
        if os.path.exists(CAPTURE):
            os.remove(CAPTURE)
        tshark = subprocess.Popen(["tshark", "-i", "lo", "-f", "port 5003", "-w", CAPTURE],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        started = False
        for line in tshark.stderr:
            if "Capture started" in line or "Capturing on" in line:
                started = True
                break
        if not started:
            tshark.wait()
            raise unittest.SkipTest("tshark cannot capture on lo here (no capture privileges)")
        time.sleep(1)
        run = subprocess.run([TEST, "--gtest_filter=" + RUN], capture_output=True, text=True)
        time.sleep(1)
        tshark.send_signal(signal.SIGINT)
        tshark.wait(timeout=30)
        if run.returncode != 0:
            raise AssertionError("the instances failed:\n" + run.stdout[-3000:])
        fields = subprocess.run(
            ["tshark", "-r", CAPTURE, "-Y", "tcp.len > 0 || udp", "-T", "fields", "-E", "separator=|",
             "-e", "tcp.stream", "-e", "ip.src", "-e", "tcp.srcport", "-e", "udp.srcport", "-e", "tcp.payload",
             "-e", "udp.payload"], capture_output=True, text=True, check=True).stdout
        cls.streams = collections.defaultdict(bytes)
        cls.datagrams = []
        for line in fields.splitlines():
            stream, source, tcp_port, udp_port, tcp_payload, udp_payload = line.split("|")
            if tcp_payload:
                cls.streams[(stream, source, tcp_port)] += bytes.fromhex(tcp_payload.replace(":", ""))
            elif udp_payload:
                cls.datagrams.append(bytes.fromhex(udp_payload.replace(":", "")))

    def test_every_stream_is_a_row_of_framed_messages(self):
        self.assertTrue(self.streams)
        for key, stream in self.streams.items():
            self.assertIsNotNone(walk(stream), "%s: %s" % (key, stream[:16].hex()))

    def test_calls_and_replies_have_the_lengths_sent(self):
        messages = [m for s in self.streams.values() for m in walk(s) or []]
        for payload in (5, 0, 300, 4624):
            self.assertIn((4 + payload, 33), messages, payload)
            self.assertIn((4 + payload, 34), messages, payload)

    def test_the_status_query_and_its_reply(self):
        messages = [m for s in self.streams.values() for m in walk(s) or []]
        self.assertIn((4, 17), messages)
        self.assertIn((4 + 14, 18), messages)
        self.assertIn((4 + 4624, 18), messages)

    def test_discovery_datagrams_carry_the_tag(self):
        requests = [d for d in self.datagrams if d[2] == 1]
        replies = [d for d in self.datagrams if d[2] == 2]
        self.assertTrue(requests)
        self.assertTrue(replies)
        for d in requests:
            self.assertEqual(d, b"\x00\x0f\x01\x00ZT Dex 3.0\x00")
        for d in replies:
            (length,) = struct.unpack_from(">H", d)
            self.assertEqual(length, len(d))
            self.assertTrue(d[4:].startswith(b"ZT Dex 3.0\x00"))


if __name__ == "__main__":
    CAPTURE = sys.argv.pop(2)
    TEST = sys.argv.pop(1)
    unittest.main()
