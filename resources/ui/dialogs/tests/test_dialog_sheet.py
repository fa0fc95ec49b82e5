"""Shows a handful of dialog templates under Wine, screenshots each and puts them on
one sheet (screenshots/dialog_sheet.png) for a look."""
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
build = os.environ["TESSORY_BUILD_DIR"]
from tests.gui.harness import GuiSession, colour_count

# (template, the caption once the sample parameters are in)
SHOWN = [
    ("8", 'Error in file "Contacts.KPL"'),
    ("523", 'File "Contacts.KPL"'),
    ("5022", "Sort Records"),
    ("526", "Change Password"),
    ("515", "Omit Multiple"),
    ("1500", "Replace"),
    ("ABORTDLG", "Print Status"),
    ("1511", 'Conversion of "Contacts.KPL"'),
    ("8200", "Define Value Lists"),
    ("8210", "Specify Fields for Value List"),
    ("1509", "Tessory Dex"),
    ("4000", "Open File"),
    ("5003", "Specify Calculation"),
    ("5030", "Part Definition"),
    ("8101", 'Storage Options for Field "Contacts.KPL"'),
    ("5513", 'Lookup for Field "Contacts.KPL"'),
    ("20640", 'Options for Global Field "Contacts.KPL"'),
    ("25999", "Set Tab Order"),
    ("5040", "Specify Field Order for Export"),
    ("NEWPRINTDLG", "Print"),
    ("PRINT95DLG", "Print"),
    ("PRNSETUPDLG", "Print Setup"),
    ("PRNSETUP95DLG", "Print Setup"),
]


def main():
    bin_dir = os.path.join(build, "bin")
    shots = []
    with GuiSession(build) as gui:
        for ident, title in SHOWN:
            app = gui.start(os.path.join(bin_dir, "dialog_viewer.exe"), ident)
            win = gui.wait_window(title, proc=app)
            time.sleep(1.0)  # let every control paint before the picture is taken
            shot = gui.screenshot("dialog_" + ident, win)
            assert colour_count(shot) > 2, "dialog %s is blank" % ident
            shots.append(shot)
            gui.close(title, os.path.join(bin_dir, "close_window.exe"))
            gui.wait_exit(app)
        sheet = os.path.join(gui.shots, "dialog_sheet.png")
        subprocess.run(["montage"] + shots + ["-tile", "2x", "-geometry", "+12+12",
                                              "-background", "#808080", sheet], check=True)
    print("dialog sheet: %s (%d dialogs)" % (sheet, len(shots)))


if __name__ == "__main__":
    main()
