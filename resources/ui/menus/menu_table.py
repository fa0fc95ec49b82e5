"""The toolbox-layer menus of the resource library (MENU_STR_ texts + MAC_MENU attributes).

menu(id, title, enable mask, [items], extra_suffixes=[...])
item(text, suffix="", key="", submenu=0): key is the command-key character; an item
with a submenu stores 27 as its key and the submenu's id as its mark. "(-" is a
separator, "&" the mnemonic, a tab starts the accelerator text. extra_suffixes are
suffix-only pairs beyond the item count (for items appended at run time).
"""
from dataclasses import dataclass, field


@dataclass
class Item:
    text: str
    suffix: str = ""
    key: str = ""
    submenu: int = 0


@dataclass
class Menu:
    ident: int
    title: str
    enable_mask: int
    items: list
    extra_suffixes: list = field(default_factory=list)


item = Item
menu = Menu
SEP = "(-"

MENUS = [
    menu(2, "&File", 0x7FFFFF6D, [
        item("C&hange Password..."), item(SEP), item("Print &Setup..."),
        item("&Print...\tCtrl+P"), item(SEP), item("I&mport/Export", submenu=20),
        item("Save a Cop&y As..."), item(SEP), item("E&xit\tAlt+F4", " or Ctrl+Q")]),
    menu(3, "&Edit", 0x7FFFF6BD, [
        item("&Undo\tCtrl+Z"), item(SEP), item("Cu&t\tCtrl+X"), item("&Copy\tCtrl+C"),
        item("&Paste\tCtrl+V"), item("Paste &As..."), item("Cl&ear\tDel"), item(SEP),
        item("&Select All\tCtrl+A"), item(SEP), item("Paste Spec&ial", submenu=10),
        item("&Objects", submenu=21), item("Spelli&ng", submenu=12), item(SEP),
        item("Pre&ferences...")]),
    menu(4, "&Mode", 0x7FFF77F7, [
        item("&Browse\tCtrl+B"), item("&Find\tCtrl+F"), item("&Preview\tCtrl+U"), item(SEP),
        item("&New Record\tCtrl+N"), item("D&uplicate Record\tCtrl+D"),
        item("&Delete Record\tCtrl+E"), item("Delete &All "), item(SEP),
        item("&Sort...\tCtrl+S"), item("R&eplace...", "\tCtrl+="), item("Reloo&kup"),
        item(SEP), item("&Revert Record")]),
    menu(5, "&Select", 0x7FFFFF6F, [
        item("Find &All\tCtrl+J"), item("F&ind Omitted"), item("Modif&y Last Find", key="R"),
        item("&Perform Find\tEnter"), item(SEP), item("&Omit", "\tCtrl+M", key="M"),
        item("Omit &Multiple...", "\tCtrl+Shift+M"), item(SEP), item("View as &Form"),
        item("View as &List")]),
    menu(6, "Forma&t", 0x7FFFFEBF, [
        item("&Font", submenu=11), item("&Size", submenu=13), item("St&yle", submenu=14),
        item("&Align Text", submenu=15), item("&Line Spacing", submenu=19),
        item("Text &Color", submenu=18), item(SEP), item("&Text..."), item(SEP),
        item("Text &Ruler")]),
    # The file's scripts are appended at run time; the first ten take these suffixes.
    menu(7, "S&cript", 0x7FFFFFFF, [item("", "\tCtrl+1")],
         ["\tCtrl+%d" % n for n in range(2, 10)] + ["\tCtrl+0"]),
    menu(9, "x", 0x7FFFFFFF, [item(str(n)) for n in range(1, 17)]),
    menu(10, "P", 0x7FFFFFFB, [
        item("From &Index...", key="I"), item("From &Last Record", key="'"), item(SEP),
        item("&Current Date", key="-"), item("C&urrent Time", key=";"),
        item("Current User &Name", "\tCtrl+Shift+N")]),
    menu(11, "F", 0x7FFFFFFF, []),
    menu(12, "S", 0x7FFFFFB7, [
        item("Check &Selection..."), item("Check &Record..."), item("Check &All..."),
        item(SEP), item("Correct &Word...", "\tCtrl+Shift+Y"), item("Spelling &Options..."),
        item(SEP), item("Select &Dictionaries..."), item("Edit &User Dictionary...")]),
    menu(13, "S", 0x7FFFF7FF, [
        item(t) for t in ("6", "8", "9", "10", "12", "14", "18", "24", "36", "48", "72",
                          SEP, "&Custom...", "16 Point")]),
    menu(14, "S", 0x7FFFFFFF, [
        item("&Plain Text", "\tCtrl+Shift+P"), item("&Bold", "\tCtrl+Shift+B"),
        item("&Italic", "\tCtrl+Shift+I"), item("&Underline", "\tCtrl+Shift+U"),
        item("&Word Underline"), item("&Double Underline"), item("&Condense"),
        item("&Extend"), item("Stri&keout"), item("Sma&ll Caps"), item(SEP),
        item("UPPERC&ASE"), item("l&owercase"), item("&Title Case"), item(SEP),
        item("&Superscript"), item("Subsc&ript")]),
    menu(15, "A", 0x7FFFFFFF, [
        item("&Left", "\tCtrl+Shift+L"), item("&Center", "\tCtrl+\\"),
        item("&Right", "\tCtrl+Shift+R"), item("&Full")]),
    # Line widths: none, hairline, then the widths in points; items 3 on are drawn as bars.
    menu(16, "x", 0x7FFFFFFF, [
        item(t) for t in ["None", "Hairline"] + ["%d pt" % w for w in (1, 2, 3, 4, 5, 6, 7, 8, 12)]]),
    # Patterns: the 64 cells are appended when the palette is built.
    menu(17, "x", 0x7FFFFFFF, []),
    menu(18, "x", 0x7FFFFFFF, [
        item(t) for t in ("Black", "Yellow", "Magenta", "Red", "Cyan", "Green", "Blue",
                          "White")]),
    menu(19, "S", 0x7FFFFFFB, [
        item("&Single"), item("&Double"), item(SEP), item("&Custom...")]),
    menu(20, "IO", 0x7FFFFFFF, [
        item("Import &Records..."), item("Import &Picture..."), item("Import &QuickTime..."),
        item("&Export Records...")]),
    menu(21, "Objects", 0x7FFFFFFF, [
        item("&Links..."), item("&Insert Object..."), item("&Show Objects"), item(SEP),
        item("&Convert...")]),
    menu(27, "x", 0x7FFFFFFF, [item(t) for t in ("pixels", "inches", "cm")]),
    menu(44, "x", 0x7FFFFFFF, [
        item(t) for t in ("Windows (ANSI)", "DOS", "Macintosh", "Lotus (LICS)")]),
    menu(52, "x", 0x7FFFFFFF, [item(t) for t in ("lines", SEP, "pixels", "inches", "cm")]),
    # The data and result type pop-up of the field dialogs (types in type order).
    menu(41, "x", 0x7FFFFFFF, [
        item(t) for t in ("Text", "Number", "Date", "Time", "Container")]),
    menu(100, "L", 0x7FFFFFFF, []),
    menu(1500, "x", 0x7FFFFFFF, [item("Entry options"), item("Custom values")]),
    menu(10001, "x", 0x7FFFFFFF, [item("Show"), item("Hide")]),
    # Define Fields' view of its list, in the order of the file's field-view byte.
    menu(10002, "x", 0x7FFFFFFF, [
        item(t) for t in ("creation order", "field name", "field type", "custom order")]),
    menu(10003, "x", 0x7FFFFFFF, [
        item(t) for t in ("10 minutes", "15 minutes", "30 minutes", "hour")]),
    menu(10004, "x", 0x7FFFFFFF, [
        item("%d baud" % b) for b in (300, 600, 900, 1200, 1800, 2400, 4800, 9600, 14400,
                                      19200, 28800)]),
    menu(10005, "x", 0x7FFFFFFF, [item(t) for t in ("UPPERCASE", "lowercase", "Title Case")]),
    menu(10006, "x", 0x7FFFFFFF, [item("COM%d" % n) for n in range(1, 5)]),
    menu(10007, "x", 0x7FFFFFFF, [item(t) for t in ("Home", "Office", "Road", "Other")]),
    menu(10009, "x", 0x7FFFFFFF, [
        item(t) for t in ("Matching Names", "Last Order", "Creation Order", "Field Names",
                          "Field Types", "Import Order")]),
    menu(10010, "x", 0x7FFFFFFF, [
        item(t) for t in ("all by name", "all by type", "-", "Text functions",
                          "Number functions", "Date functions", "Time functions",
                          "Aggregate functions", "Summary functions", "Repeating functions",
                          "Financial functions", "Trigonometric functions",
                          "Logical functions", "Status functions")]),
    menu(10011, "x", 0x7FFFFFFF, [item(t) for t in ("View as Form", "View as List", "Toggle")]),
    menu(10013, "x", 0x7FFFFFFF, [item(t) for t in ("Normal", "Editing Only", "None")]),
    menu(10014, "x", 0x7FFFFFFF, [item(t) for t in ("Halt", "Exit", "Resume", "Pause")]),
    menu(10052, "x", 0x7FFFFFFF, [
        item("open document/application"), item("print document")]),
]

SUBMENU_KEY = 27
