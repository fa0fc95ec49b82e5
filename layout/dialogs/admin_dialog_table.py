"""The host administration dialogs (8400 to 8407) and their texts (string list 8400), kept
in the program itself: this edition's resource library holds none of them."""
from resources.ui.dialogs.dialog_items import combo, dlg, edit, hiddenpush, list, push, radio, static, textbox, user



DIALOGS = [
    # The host's password: ^0 the host name, item 3 the password.
    dlg(8400, "Administer Host", 220, 62, [
        push("OK", 1, (163, 7, 50, 14)),
        push("Cancel", 2, (163, 25, 50, 14)),
        edit("", 3, (7, 40, 148, 12)),
        static("Password for administering \"^0\":", 4, (7, 7, 148, 28)),
    ]),
    # One of the host's own messages (pop-up item 3, menu 8402) sent to its users.
    dlg(8402, "Send Listed Message", 250, 62, [
        push("&Send", 1, (193, 7, 50, 14)),
        push("Cancel", 2, (193, 25, 50, 14)),
        combo("", 3, (7, 30, 178, 80)),
        static("&Message:", 4, (7, 18, 178, 9)),
    ]),
    # The host's guests, users and files: the list (6) by guest or by file (radios 15, 16),
    # narrowed to one file (pop-up 20) or guest (21), the figures' category (7) and the
    # figures themselves (28 to 30); 22 is the refresh the dialog's filter answers, 32 what a
    # double click in the list answers.
    dlg(8403, "Host Administration", 342, 214, [
        push("Done", 1, (280, 7, 55, 14)),
        push("&Listed Message...", 2, (280, 25, 55, 14)),
        push("&Close Files...", 3, (280, 43, 55, 14)),
        push("&Disconnect...", 4, (280, 61, 55, 14)),
        push("Send &Message...", 5, (280, 79, 55, 14)),
        list("", 6, (7, 62, 266, 108)),
        combo("", 7, (58, 20, 90, 80)),
        static("", 8, (9, 52, 150, 8)),
        static("", 9, (170, 52, 100, 8)),
        static("Users:", 10, (7, 176, 26, 8)),
        static("Files:", 11, (70, 176, 26, 8)),
        static("Usage:", 12, (140, 176, 30, 8)),
        static("Units:", 13, (140, 186, 30, 8)),
        static("^0: ^1", 14, (7, 198, 328, 8)),
        radio("By &guest", 15, (160, 21, 50, 10)),
        radio("By &file", 16, (214, 21, 50, 10)),
        static("&Usage:", 17, (7, 22, 48, 9)),
        static("F&ile:", 18, (7, 37, 48, 9)),
        static("G&uest:", 19, (150, 37, 30, 9)),
        combo("", 20, (58, 35, 86, 80)),
        combo("", 21, (182, 35, 90, 80)),
        hiddenpush("", 22, (341, 0, 1, 1)),
        user("", 23, (280, 130, 55, 40)),
        static("^3", 24, (7, 7, 266, 10)),
        static("^0", 25, (34, 176, 32, 8)),
        static("^1", 26, (97, 176, 32, 8)),
        static("^2", 27, (171, 186, 100, 8)),
        static("", 28, (171, 176, 32, 8)),
        static("", 29, (205, 176, 32, 8)),
        static("", 30, (239, 176, 32, 8)),
        push("&Show Only", 31, (280, 97, 55, 14)),
        hiddenpush("", 32, (341, 1, 1, 1)),  # a double click on a row
    ]),
    # Asking users to close files (action 3) or disconnecting them (4): ^0 the heading,
    # ^1 the file, ^2 the user, ^3 the prompt; the delay in minutes (6) and a message (4).
    dlg(8406, "Close Files or Disconnect", 260, 150, [
        push("OK", 1, (203, 7, 50, 14)),
        push("Cancel", 2, (203, 25, 50, 14)),
        static("", 3, (40, 70, 150, 9)),
        textbox("", 4, (7, 96, 246, 46)),
        static("^3", 5, (7, 20, 188, 18)),
        edit("", 6, (7, 68, 28, 12)),
        static("File: ^1", 7, (7, 42, 188, 9)),
        static("User: ^2", 8, (7, 53, 188, 9)),
        static("^0", 9, (7, 7, 188, 9)),
        static("&Message:", 10, (7, 85, 120, 9)),
    ]),
    # A message of the administrator's own (action 5).
    dlg(8407, "Send Message", 260, 130, [
        push("&Send", 1, (203, 7, 50, 14)),
        push("Cancel", 2, (203, 25, 50, 14)),
        textbox("", 4, (7, 76, 246, 46)),
        static("^3", 5, (7, 7, 188, 18)),
        static("File: ^1", 7, (7, 30, 188, 9)),
        static("User: ^2", 8, (7, 41, 188, 9)),
        static("&Message:", 10, (7, 65, 120, 9)),
    ]),
]

# String list 8400, item by item (1-based; "" where an item is not used).
STRINGS = {
    8400: [
        "Guests and Users",                                   # 1, 2: the columns by guest
        "Files Open",
        "Files and Users",                                    # 3, 4: the columns by file
        "Open      Idle",
        "",
        "",
        "The password for \"^1\" is not correct.",            # 7
        "(No messages)",                                      # 8
        "Ask the users of the file to close it in:",           # 9: close, a file chosen
        "The host did not carry out the request.",            # 10
        "Disconnect the user in:",                            # 11: disconnect, a user chosen
        "Disconnect every user of the file in:",               # 12: no user chosen
        "The host has ended the administration session.",     # 13
        "The host did not send the message \"^1\".",          # 14
        "The password for \"^1\" is not correct.  The host is not administered.",  # 15
        "The host \"^1\" cannot be reached.",                 # 16
        "",
        "minutes",                                            # 18, 19: beside the delay
        "minutes",
        "Close Files",                                        # 20, 21: the headings
        "Disconnect",
        "Send a message to the user about the file:",         # 22: a user and a file
        "Send a message to the user:",                        # 23: a user
        "Send a message to the users of the file:",           # 24: a file
        "Ask the user to close every file in:",               # 25: close, no file chosen
        "Send a message to every user:",                      # 26: nobody chosen
        "requests",                                           # 27-29: the figures' units
        "bytes sent",
        "bytes received",
        "",
        "",
        "",
        "",
        "K bytes sent",                                       # 34, 35: in kilobytes
        "K bytes received",
    ],
}
