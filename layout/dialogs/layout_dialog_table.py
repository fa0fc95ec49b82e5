"""Layout mode's dialog templates that live in the program itself, not in the resource
library: one entry each, in the records of the library's own dialog table."""
from resources.ui.dialogs.dialog_items import check, combo, dlg, edit, group, list, push, radio, static, textbox, user

DIALOGS = [
    # Graphic Format: the fitting (5) with keep proportions (7), the placement across (9) and
    # down (10), and a preview of two sample pictures placed so (3).
    dlg(5008, "^0Graphic Format^1", 260, 150, [
        push("OK", 1, (203, 7, 50, 14)),
        push("Cancel", 2, (203, 25, 50, 14)),
        user("", 3, (7, 82, 189, 60)),
        static("&Fit picture:", 4, (7, 9, 60, 9)),
        combo("", 5, (70, 7, 120, 80)),
        static("", 6, (7, 24, 10, 9)),
        check("&Maintain original proportions", 7, (16, 24, 180, 10)),
        static("&Alignment:", 8, (7, 43, 60, 9)),
        combo("", 9, (70, 41, 60, 80)),
        combo("", 10, (136, 41, 60, 80)),
    ]),
    # Field Format: a standard field (3) or one displayed with a value list (4: style 5, list
    # 7), the list's extra items (9, 10), the repetitions shown (15) and their orientation
    # (16), and entry into the field (17, 18).
    dlg(5009, "^0Field Format^1", 300, 206, [
        push("OK", 1, (243, 7, 50, 14)),
        push("Cancel", 2, (243, 25, 50, 14)),
        radio("&Standard field", 3, (7, 10, 150, 10)),
        radio("&Display as", 4, (7, 40, 60, 10)),
        combo("", 5, (70, 38, 90, 80)),
        static("&using value list", 6, (164, 40, 70, 9)),
        combo("", 7, (70, 54, 164, 80)),
        check("Include &vertical scroll bar", 8, (20, 24, 180, 10)),
        check("Include \"&Other...\" item to enter other values", 9, (20, 72, 220, 10)),
        check("Include \"&Edit...\" item to edit value list", 10, (20, 86, 220, 10)),
        static("Show", 11, (7, 110, 24, 9)),
        static("of ^2 repetitions", 12, (64, 110, 90, 9)),
        static("with", 13, (7, 128, 24, 9)),
        static("orientation", 14, (104, 128, 60, 9)),
        edit("", 15, (32, 108, 28, 12)),
        combo("", 16, (32, 126, 68, 60)),
        check("&Allow entry into field", 17, (7, 152, 200, 10)),
        check("Select entire &contents of field on entry", 18, (20, 166, 220, 10)),
    ]),
    # Field Borders: the borders drawn (3-8), which format the swatches edit (9) with its
    # colour, pattern and width (11-13) and sample (14), and a preview of the field (16).
    dlg(5011, "^0Field Borders^1", 300, 170, [
        push("OK", 1, (243, 7, 50, 14)),
        push("Cancel", 2, (243, 25, 50, 14)),
        check("&Top", 3, (7, 20, 50, 10)),
        check("&Left", 4, (7, 34, 50, 10)),
        check("&Bottom", 5, (7, 48, 50, 10)),
        check("&Right", 6, (7, 62, 50, 10)),
        check("Text base&lines", 7, (7, 76, 80, 10)),
        check("Between &repetitions", 8, (7, 90, 90, 10)),
        combo("", 9, (110, 7, 120, 60)),
        group("Borders", 10, (4, 8, 98, 96)),
        user("", 11, (110, 28, 26, 20)),
        user("", 12, (140, 28, 26, 20)),
        user("", 13, (170, 28, 26, 20)),
        user("", 14, (110, 54, 120, 16)),
        static("", 15, (110, 76, 120, 9)),
        user("", 16, (7, 110, 286, 54)),
    ]),
    # New Layout: the name, the seven kinds (item = kind + 4) and the layouts-menu box.
    dlg(5014, "New Layout", 262, 176, [
        push("OK", 1, (205, 7, 50, 14)),
        push("Cancel", 2, (205, 25, 50, 14)),
        static("Layout &Name:", 3, (7, 9, 52, 9)),
        edit("", 4, (62, 7, 134, 12)),
        radio("&Standard form", 5, (16, 38, 170, 10)),
        radio("&Blank layout", 6, (16, 52, 170, 10)),
        radio("&Columnar report", 7, (16, 66, 170, 10)),
        radio("&Extended columnar", 8, (16, 80, 170, 10)),
        radio("&Labels", 9, (16, 94, 170, 10)),
        radio("En&velope", 10, (16, 108, 170, 10)),
        radio("Single &page form", 11, (16, 122, 170, 10)),
        group("Type", 12, (7, 25, 189, 112)),
        static("", 13, (7, 142, 189, 9)),
        check("&Include in layouts menu", 14, (7, 156, 189, 10)),
    ]),
    # Specify Field Order: the fields (item 5) of the file or of the related file chosen in
    # the pop-up (item 8) moved into the chosen order (item 6).
    dlg(501, "Specify Field Order", 330, 190, [
        push("OK", 1, (198, 168, 55, 14)),
        push("Cancel", 2, (268, 168, 55, 14)),
        push("Clear &All", 3, (140, 100, 52, 14)),
        push("&Move", 4, (140, 60, 52, 14)),
        list("", 5, (7, 30, 125, 152)),
        list("", 6, (198, 30, 125, 130)),
        static("Field Order", 7, (198, 18, 125, 9)),
        combo("", 8, (7, 12, 125, 80)),
        push("Move A&ll", 9, (140, 80, 52, 14)),
    ]),
    # Label Setup: a sheet of the label table (item 12) or custom measurements (3-5), the
    # paper's size in the texts (^0, ^1) and a picture of a sheet (13).
    dlg(529, "Label Setup", 300, 176, [
        push("OK", 1, (238, 7, 55, 14)),
        push("Cancel", 2, (238, 25, 55, 14)),
        edit("", 3, (96, 92, 30, 12)),
        edit("", 4, (96, 110, 40, 12)),
        edit("", 5, (164, 110, 40, 12)),
        static("Labels across:", 6, (20, 94, 72, 9)),
        static("Width and height:", 7, (20, 112, 72, 9)),
        static("Paper width: ^0", 8, (20, 132, 180, 9)),
        static("Paper height: ^1", 9, (20, 144, 180, 9)),
        radio("&Use label measurements for:", 10, (7, 10, 200, 10)),
        radio("Use &custom measurements:", 11, (7, 76, 200, 10)),
        combo("", 12, (20, 26, 180, 120)),
        user("", 13, (214, 92, 80, 70)),
    ]),
    # The contents of a new labels or envelope layout: fields of the file or of the related
    # file of the pop-up (3) in the list (4), inserted (13) as merge fields into the text
    # (12); buttons 5-10 insert their own captions, 11 clears the text.
    dlg(5290, "Specify Layout Contents", 340, 196, [
        push("OK", 1, (221, 176, 55, 14)),
        push("Cancel", 2, (280, 176, 53, 14)),
        combo("", 3, (7, 7, 120, 80)),
        list("", 4, (7, 24, 120, 146)),
        push(",", 5, (134, 48, 23, 14)),
        push(".", 6, (161, 48, 23, 14)),
        push("-", 7, (134, 66, 23, 14)),
        push("/", 8, (161, 66, 23, 14)),
        push("(", 9, (134, 84, 23, 14)),
        push(")", 10, (161, 84, 23, 14)),
        push("Clea&r", 11, (134, 156, 50, 14)),
        textbox("", 12, (191, 7, 142, 163)),
        push("&Insert", 13, (134, 24, 50, 14)),
    ]),
    # Set Alignment: vertical (3-7) and horizontal (8-12) choices, none to distribute, and a
    # preview of three samples (15).
    dlg(5012, "Set Alignment", 300, 150, [
        push("OK", 1, (238, 7, 55, 14)),
        push("Cancel", 2, (238, 25, 55, 14)),
        radio("&None", 3, (126, 20, 100, 10)),
        radio("&Top edges", 4, (126, 32, 100, 10)),
        radio("C&enters", 5, (126, 44, 100, 10)),
        radio("&Bottom edges", 6, (126, 56, 100, 10)),
        radio("D&istribute space", 7, (126, 68, 100, 10)),
        radio("N&one", 8, (14, 20, 100, 10)),
        radio("&Left edges", 9, (14, 32, 100, 10)),
        radio("&Centers", 10, (14, 44, 100, 10)),
        radio("&Right edges", 11, (14, 56, 100, 10)),
        radio("&Distribute space", 12, (14, 68, 100, 10)),
        group("Left to Right", 13, (7, 7, 110, 78)),
        group("Top to Bottom", 14, (119, 7, 112, 78)),
        user("", 15, (7, 90, 224, 53)),
    ]),
    # Object options: sliding up (3) with its part (7) and its reference (8, 9), sliding left
    # (4), not printed (5); pictures of the sliding (10-12).
    dlg(5018, "Sliding/Printing", 300, 164, [
        push("OK", 1, (238, 7, 55, 14)),
        push("Cancel", 2, (238, 25, 55, 14)),
        check("Sliding &up based on", 3, (14, 66, 150, 10)),
        check("Sliding &left", 4, (14, 20, 150, 10)),
        check("Do not &print the selected objects", 5, (7, 146, 200, 10)),
        group("Sliding objects", 6, (7, 7, 224, 134)),
        check("Also &reduce the size of the enclosing part", 7, (26, 104, 200, 10)),
        radio("&All objects above", 8, (26, 78, 150, 10)),
        radio("Only objects &directly above", 9, (26, 90, 150, 10)),
        user("", 10, (180, 20, 40, 26)),
        user("", 11, (180, 62, 40, 20)),
        user("", 12, (180, 86, 40, 20)),
    ]),
    # Ruler settings: the rulers' unit (3), the grid spacing (6) in its unit (7).
    dlg(5016, "Ruler Settings", 250, 76, [
        push("OK", 1, (188, 7, 55, 14)),
        push("Cancel", 2, (188, 25, 55, 14)),
        combo("", 3, (80, 8, 90, 60)),
        static("Ruler &units:", 4, (7, 10, 70, 9)),
        static("&Grid spacing:", 5, (7, 32, 70, 9)),
        edit("", 6, (80, 30, 40, 12)),
        combo("", 7, (124, 30, 60, 60)),
    ]),
]
