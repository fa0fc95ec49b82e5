"""Layout mode's dialog templates that live in the program itself, not in the resource
library: one entry each, in the records of the library's own dialog table."""
from resources.ui.dialogs.dialog_items import check, combo, dlg, edit, group, list, push, radio, static, textbox, user

DIALOGS = [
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
]
