"""Print jobs through the job calls, judged by the printer: with the private PDF printer
as the default, a 3-page job arrives as a 3-page PDF on its settings' paper (pdfinfo) with
each page's text (pdftotext), and a job cancelled with
Escape after its first page never completes (lpstat). Skipped (77) without a printer.
usage: print_job_test.py print_job_win_test.exe"""
import glob
import re
import os
import subprocess
import sys
import time

from tests.gui.harness import GuiSession

SKIP = 77


def completed_jobs():
    out = subprocess.run(["lpstat", "-W", "completed", "-o"], capture_output=True, text=True)
    return [line.split()[0] for line in out.stdout.splitlines() if line.strip()]


def has_printer():
    if not os.environ.get("CUPS_SERVER") or not os.path.exists(os.environ["CUPS_SERVER"]):
        return False
    out = subprocess.run(["lpstat", "-d"], capture_output=True, text=True)
    return out.returncode == 0 and "destination:" in out.stdout


def own_pdfs(out_dir, before):
    """The new PDFs of this test's jobs: cups-pdf names them after the job title, which holds
    this process's id; other printing tests share the output folder."""
    tag = str(os.getpid())
    return sorted(p for p in set(glob.glob(os.path.join(out_dir, "*.pdf"))) - before
                  if tag in os.path.basename(p))


def main():
    if not has_printer():
        print("skipped: no printer (run under tests/printing/with-test-printer.sh)")
        return SKIP
    exe = sys.argv[1]
    out_dir = os.path.expanduser("~/PDF")
    title = "Tessory job test %d" % os.getpid()
    before_jobs = set(completed_jobs())
    before_pdfs = set(glob.glob(os.path.join(out_dir, "*.pdf")))
    with GuiSession(os.environ["TESSORY_BUILD_DIR"]) as gui:
        code = gui.run(exe, "escape", "0", title + " cancelled", timeout=120)
        print(gui.last_output)
        if code != 0:
            print("the cancelled job's calls failed (%d)" % code)
            return 1
        code = gui.run(exe, "pages", "3", title, timeout=120)
        print(gui.last_output)
        paper = re.search(r"paper (\d+) x (\d+)", gui.last_output)
        if code != 0:
            print("the 3-page job's calls failed (%d)" % code)
            return 1
    # The 3-page job completes; the cancelled one was never handed to the printer.
    deadline = time.monotonic() + 120
    new_pdfs = []
    while time.monotonic() < deadline:
        new_jobs = set(completed_jobs()) - before_jobs
        new_pdfs = own_pdfs(out_dir, before_pdfs)
        if new_jobs and new_pdfs:
            break
        time.sleep(0.5)
    new_jobs = set(completed_jobs()) - before_jobs
    failures = 0
    if len(new_jobs) != 1:
        print("completed jobs: want 1 (the 3-page one), got %s" % sorted(new_jobs))
        failures += 1
    if len(new_pdfs) != 1:
        print("PDFs: want 1, got %s" % new_pdfs)
        return 1
    info = subprocess.run(["pdfinfo", new_pdfs[0]], capture_output=True, text=True).stdout
    pages = [line.split()[-1] for line in info.splitlines() if line.startswith("Pages:")]
    if pages != ["3"]:
        print("pdfinfo pages: want 3, got %s\n%s" % (pages, info))
        failures += 1
    # Every page on the paper of the job's settings (within a point).
    sizes = subprocess.run(["pdfinfo", "-f", "1", "-l", "3", new_pdfs[0]], capture_output=True,
                           text=True).stdout
    found = re.findall(r"Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts", sizes)
    if not paper or len(found) != 3:
        print("page sizes not read: %s / %s" % (paper and paper.group(0), sizes))
        failures += 1
    else:
        want = (int(paper.group(1)), int(paper.group(2)))
        for w, h in found:
            if abs(float(w) - want[0]) > 1 or abs(float(h) - want[1]) > 1:
                print("page size %s x %s, want %d x %d" % (w, h, want[0], want[1]))
                failures += 1
    text = subprocess.run(["pdftotext", new_pdfs[0], "-"], capture_output=True,
                          text=True).stdout
    for page in (1, 2, 3):
        if "Tessory test page %d" % page not in text:
            print("page %d's text is missing" % page)
            failures += 1
    os.remove(new_pdfs[0])
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
