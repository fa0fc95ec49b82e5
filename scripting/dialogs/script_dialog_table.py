"""ScriptLoom's dialog templates and Layout mode's button definition, which the resource
library of this edition lacks: they live in the program, beside Layout mode's own."""
from resources.ui.dialogs.dialog_items import check, combo, dlg, edit, group, list, push, radio, static

# The option items of a step, shared by the script edit dialog and the button definition
# under the same numbers, placed from (x, y): the file, field, record or object box (5)
# with its button (6), the second and first option boxes (7, 10), the target pop-up (9)
# with its label (8), On and Off (14, 15), link if available (18), Specify (24).
def option_items(x, y):
    return [
        static("", 8, (x, y + 2, 40, 9)),
        combo("", 9, (x + 42, y, 118, 120)),
        check("", 10, (x, y + 18, 160, 10)),
        check("", 7, (x, y + 32, 160, 10)),
        check("", 5, (x, y + 48, 10, 10)),
        push("&Field...", 6, (x + 14, y + 46, 70, 14)),
        radio("On", 14, (x, y + 66, 40, 10)),
        radio("Off", 15, (x + 44, y + 66, 40, 10)),
        check("", 18, (x, y + 80, 160, 10)),
        push("&Specify...", 24, (x + 90, y + 46, 70, 14)),
    ]

DIALOGS = [
    # Define Scripts: the scripts in their order (7), checked when shown in the Scripts
    # menu, the name field (9) and the menu box (11); create, rename, delete, perform,
    # edit and duplicate.
    dlg(6511, "Define Scripts for \"^0\"", 300, 196, [
        list("", 7, (7, 7, 200, 130)),
        static("Script &Name:", 8, (7, 146, 60, 9)),
        edit("", 9, (70, 144, 137, 12)),
        check("&Include in menu", 11, (7, 162, 150, 10)),
        push("Done", 2, (238, 7, 55, 14)),
        push("&Perform", 5, (238, 25, 55, 14)),
        push("&Edit...", 6, (238, 43, 55, 14)),
        push("D&uplicate", 10, (238, 61, 55, 14)),
        push("&Delete", 4, (238, 79, 55, 14)),
        push("&Create", 1, (238, 144, 55, 14)),
        push("&Rename", 3, (238, 162, 55, 14)),
    ]),
    # Script Definition: the step palette (3) and the script's steps (4); Move/Clear (13),
    # Clear All (20), Duplicate (27), the hidden button the Delete key presses (21), the
    # option items, and the text shown for steps that cannot be edited here (28).
    dlg(6514, "Script Definition for \"^0\"", 420, 250, [
        static("Available Steps", 22, (7, 4, 120, 9)),
        list("", 3, (7, 15, 130, 200)),
        push("\u00bb &Move \u00bb", 13, (142, 80, 60, 14)),
        static("Steps of \"^0\"", 23, (207, 4, 200, 9)),
        list("", 4, (207, 15, 206, 120)),
        static("Step Options", 26, (207, 140, 100, 9)),
        push("Clear &All", 20, (142, 100, 60, 14)),
        push("D&uplicate", 27, (142, 120, 60, 14)),
        push("Delete", 21, (500, 0, 10, 10)),
        static("This step cannot be changed here.", 28, (207, 152, 200, 9)),
        push("OK", 1, (300, 230, 55, 14)),
        push("Cancel", 2, (358, 230, 55, 14)),
    ] + option_items(207, 152)),
    # Specify Button: the steps (3) and the option items; what the button does to a
    # paused script (22, label 21).
    dlg(5017, "Specify Button", 360, 220, [
        list("", 3, (7, 7, 150, 206)),
        static("Current script:", 21, (164, 120, 60, 9)),
        combo("", 22, (226, 118, 126, 60)),
        push("OK", 1, (240, 200, 55, 14)),
        push("Cancel", 2, (298, 200, 55, 14)),
    ] + option_items(164, 7)),
]
