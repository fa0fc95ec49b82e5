"""Records of the dialog table: a template and its items."""
from dataclasses import dataclass, field

PLAIN = 1
CHILD = 2
PANEL = 4   # a tab page: laid out below the host's tab strip, items numbered from 16


@dataclass
class Item:
    kind: str          # push, check, radio, group, static, staticedit, edit, textbox, combo, dropcombo, listbox,
                       # list, progress, user, userbox, icon, roedit, odcombo
    text: str = ""
    ctl_id: int = 0    # 0: the item's position in the template
    rect: tuple = None  # (x, y, w, h) when given by hand; else laid out


@dataclass
class Dialog:
    ident: object      # number or name
    caption: str
    width: int
    height: int
    flags: int = 0
    items: list = field(default_factory=list)


def dlg(ident, caption, width, height, *rest):
    flags = 0
    items = []
    for r in rest:
        if isinstance(r, int):
            flags = r
        else:
            items = r
    return Dialog(ident, caption, width, height, flags, items)


def _maker(kind):
    def make(text="", ctl_id=0, rect=None):
        return Item(kind, text, ctl_id, rect)
    return make


push = _maker("push")
check = _maker("check")
radio = _maker("radio")
group = _maker("group")
static = _maker("static")
edit = _maker("edit")
staticedit = _maker("staticedit")  # a STATIC of the edit kind, made an edit when the page is merged
textbox = _maker("textbox")  # an edit of several lines with a vertical scroll bar
combo = _maker("combo")
dropcombo = _maker("dropcombo")  # a combo box with an edit: text typed or chosen from its list
listbox = _maker("listbox")
list = _maker("list")  # noqa: A001 - the table reads best with the plain word
progress = _maker("progress")
user = _maker("user")        # STATIC user item: a place the program draws in itself
userbox = _maker("userbox")  # BUTTON user item
# Controls of the system templates (print and setup dialogs), which the common dialogs fill
icon = _maker("icon")        # STATIC icon picture
roedit = _maker("roedit")    # read-only EDIT without a border: a status text
odcombo = _maker("odcombo")
hiddenpush = _maker("hiddenpush")  # a button the user never sees: the item a double-click returns  # COMBOBOX drop-down list drawn by the dialog's hook

ANY = -1  # the common "no particular item" id of labels (0xFFFF)
