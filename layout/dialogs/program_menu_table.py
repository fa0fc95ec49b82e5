"""Menus that live in the program itself, not in the resource library: the Access Privileges
submenu (22), the units of the ruler settings (40), the pop-up menus of the number and time
format dialogs (30, 32, 43) and of the host administration dialogs (8402 to 8405)."""
from resources.ui.menus.menu_table import item, menu

MENUS = [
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
