"""Menus that live in the program itself, not in the resource library: Layout mode's menus
(23 to 26, which take the place of menus 4 to 6 in the bar), the Access Privileges submenu (22), the units of the ruler settings (40), the pop-up menus of the number and time
format dialogs (30, 32, 43) and of the host administration dialogs (8402 to 8405)."""
from resources.ui.menus.menu_table import SEP, item, menu

MENUS = [
    # Layout mode's Mode menu: the modes, then the layout commands; item 15 the window's
    # layouts.
    menu(23, "&Mode", 0x7FFFFFFF, [
        item("&Browse"), item("&Find"), item("&Layout"), item("&Preview"), item(SEP),
        item("&New Layout..."), item("D&uplicate Layout"), item("&Delete Layout..."), item(SEP),
        item("Layout &Setup..."), item("Pa&rt Setup..."), item(SEP),
        item("Set Layout &Order..."), item("Set &Tab Order..."), item("La&youts", submenu=100)]),
    # Each item shows or hides one thing of the window (a view option bit); item 7 the units.
    menu(24, "S&how", 0x7FFFFFFF, [
        item("&Size"), item("Page &Margins"), item("Te&xt Ruler"), item("&Graphic Rulers"),
        item("Ruler &Lines"), item("&T-Squares"), item("&Units", submenu=27), item("&Buttons"),
        item("Sample &Data"), item("T&ext Boundaries"), item("&Field Boundaries"),
        item("Sl&iding Objects"), item("&Non-Printing Objects")]),
    menu(25, "&Arrange", 0x7FFFFFFF, [
        item("&Group"), item("&Ungroup"), item("&Lock"), item("Unloc&k"),
        item("&Bring to Front"), item("Bring &Forward"), item("&Send to Back"),
        item("Send Back&ward"), item(SEP), item("&Align"), item("Set Alig&nment..."), item(SEP),
        item("Align to Gr&id")]),
    # Items 1 to 6 share the text attribute submenus with the Format menu of the other modes.
    menu(26, "Forma&t", 0x7FFFFFFF, [
        item("&Font", submenu=11), item("&Size", submenu=13), item("St&yle", submenu=14),
        item("&Align Text", submenu=15), item("&Line Spacing", submenu=19),
        item("Text &Color", submenu=18), item(SEP), item("&Text..."), item("&Number..."),
        item("&Date..."), item("T&ime..."), item("&Graphic..."), item("&Portal..."),
        item("Sli&ding/Printing..."), item(SEP), item("Field &Format..."),
        item("Field &Borders..."), item(SEP), item("B&utton...")]),
    # Items 1 and 2 open the password and group definitions, item 3 the overview.
    menu(22, "Access Privileges", 0x7FFFFFFF, [
        item("Define &Passwords..."), item("Define &Groups..."), item("&Overview...")]),
    # The measurement units of the rulers and the grid spacing (item = unit + 1).
    menu(40, "x", 0x7FFFFFFF, [item("Inches"), item("Centimeters"), item("Pixels")]),
    # Where a time's texts go: before or after the time.
    menu(30, "x", 0x7FFFFFFF, [item("before time"), item("after time")]),
    # A number's notation: percent, a currency symbol before or after the number.
    menu(32, "x", 0x7FFFFFFF, [
        item("Percent"), item("Currency (before number)"), item("Currency (after number)")]),
    # A time's components (the Time Format dialog's items 1 to 6).
    menu(43, "x", 0x7FFFFFFF, [item(t) for t in (
        "hh:mm:ss", "hh:mm", "mm:ss", "hh", "mm", "ss")]),
    # The host's listed messages, appended at run time.
    menu(8402, "x", 0x7FFFFFFF, []),
    # The usage figures' categories (item = category + 1).
    menu(8403, "x", 0x7FFFFFFF, [
        item("Requests"), item("Bytes Sent"), item("Bytes Received")]),
    # The files, then the guests, appended at run time after item 1 and a separator.
    menu(8404, "x", 0x7FFFFFFF, [item("All Files")]),
    menu(8405, "x", 0x7FFFFFFF, [item("All Guests")]),
]
