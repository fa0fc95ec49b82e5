#!/usr/bin/env python3
"""Reads every dialog template back out of the resource library and checks it against
the table below: caption, size, font, control classes, kind digits and texts, and that
every control lies inside its dialog without overlapping another.

usage: check_dialogs.py ZTRSRC.dll|ZTRSRC.res
"""
import os
import struct
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
from resources.ui.menus.tests import resource_reader as rr

# (id or name, caption, width, height, control classes, texts in template order; a text
# ending in "..." may go on)
EXPECTED_DIALOGS = [
    (8, 'Error in file "^0"', 230, 70, (('button', 2), ('static', 1)), ('&Continue', '&Exit', 'This file is damaged.  Click Continue to continue using this file, or...')),
    (11, '', 225, 53, (('button', 2), ('static', 1)), ('&Revert', 'Cancel', 'Revert all changes to this ^0 since it was last entered?')),
    (16, '', 230, 60, (('button', 1), ('static', 1)), ('OK', '^1')),
    (18, '', 230, 50, (('button', 2), ('static', 1)), ('&Delete', 'Cancel', 'Permanently delete the ^0 records in the current found set?')),
    (19, '', 230, 50, (('button', 2), ('static', 1)), ('&Delete', 'Cancel', 'Permanently delete ALL ^0 records?')),
    (21, '', 230, 70, (('button', 1), ('static', 1)), ('OK', 'This is Tessory Dex Release 3.0. "^0" was created by version ^1 of...')),
    (24, '', 230, 80, (('button', 1), ('static', 1)), ('OK', 'The file "^0" does not appear to be a Tessory ^1 file.  If this is...')),
    (29, '', 230, 100, (('button', 1), ('static', 3)), ('OK', 'Recovery is complete.  During recovery:', 'If you have further problems with this file, call technical support.')),
    (40, '', 230, 60, (('button', 2), ('static', 1)), ('&Yes', '&No', 'This operation will cause objects to extend off the layout.  Do you...')),
    (42, '', 230, 50, (('button', 1), ('static', 1)), ('Cancel', 'Tessory is unable to continue printing.  (Error ^0)')),
    (43, '', 230, 60, (('button', 1), ('static', 1)), ('OK', 'The data on the clipboard was bad or does not satisfy the entry...')),
    (67, '', 230, 70, (('button', 1), ('static', 1)), ('OK', 'This QuickTime movie file could not be imported.  Make sure the movie...')),
    (100, '', 230, 50, (('button', 1), ('static', 1)), ('OK', '^0 can occur only once in this report.')),
    (129, '', 321, 190, (('button', 4), ('static', 1)), ('OK', '&Info', '&Credits')),
    (131, '', 230, 50, (('button', 2), ('static', 1)), ('&Continue', '&Exit', '^0')),
    (132, '', 230, 50, (('button', 1), ('static', 1)), ('&Exit', '^0')),
    (277, 'View Index', 99, 160, (('ZT3List', 1), ('button', 3)), ('&Paste', 'Cancel', '&Show individual words')),
    (280, 'Sorting...', 230, 50, (('button', 1), ('static', 3)), ('Records remaining to sort:', 'Cancel')),
    (281, 'Omitting...', 230, 50, (('button', 1), ('static', 3)), ('Records remaining to omit:', '&Stop')),
    (282, 'Deleting...', 230, 50, (('button', 1), ('static', 3)), ('x', '&Stop')),
    (283, 'Replacing...', 230, 50, (('button', 1), ('static', 3)), ('Records remaining to update:', '&Stop')),
    (284, 'Finding...', 230, 50, (('button', 1), ('static', 4)), ('Find in progress...', 'Cancel', 'Processing field "^0"')),
    (285, 'Indexing Field "^0"', 230, 50, (('button', 1), ('static', 3)), ('Records remaining to index:', 'Cancel')),
    (286, 'Field Definitions', 230, 50, (('static', 3),), ('Records remaining to process:',)),
    (287, 'Relookup', 230, 50, (('button', 1), ('static', 3)), ('Records remaining to process:', '&Stop')),
    (288, '"^0"', 180, 50, (('static', 2),), ('Checking block consistency',)),
    (289, '"^0"', 180, 50, (('static', 2),), ('Searching for more room in file',)),
    (290, 'Summarizing...', 230, 50, (('button', 1), ('static', 4)), ('Records remaining to process:', 'Cancel', 'Summarizing field "^0"')),
    (292, 'Field Definitions', 230, 50, (('static', 3),), ('Rebuilding dependencies...',)),
    (293, 'Summarizing...', 230, 50, (('button', 1), ('static', 4)), ('Records processed in this group:', 'Cancel', 'Summarizing field "^0"')),
    (499, 'Specify Number', 176, 56, (('button', 2), ('edit', 1), ('static', 2)), ('&Go to ^0', '^2', 'Cancel')),
    (502, 'Specify Field', 115, 172, (('ZT3List', 1), ('button', 2), ('combo box', 1), ('edit', 1), ('static', 1)), ('Repetition', 'OK', 'Cancel')),
    (503, 'Specify External Script', 193, 65, (('button', 3), ('combo box', 1), ('static', 2)), ('File: "^0"^1', '&Script:', '&Change File...')),
    (513, 'Tessory Dex', 180, 141, (('button', 12), ('static', 8)), ('The following information is needed to perform this script. You can:', '* Keep the information already saved for this script', '* Replace it with the information currently in use')),
    (515, 'Omit Multiple', 169, 58, (('button', 2), ('edit', 1), ('static', 3)), ('Starting from the current record,', 'o&mit', 'records.')),
    (516, 'Recover', 162, 132, (('static', 11),), ('Creating the new empty file.', 'Copying salvaged information to new file.', 'Rebuilding the status information.')),
    (517, '', 254, 26, (('static', 1),), ('"^0" could not be found.  Please locate the file or click Cancel to...',)),
    (518, 'Import Options', 225, 88, (('button', 5), ('static', 2)), ('&Perform auto-enter options while importing', '(modification date, serial number, lookups, etc.)', 'Import values in repeating fields by:')),
    (519, '', 202, 21, (('static', 1),), ('Please locate the file that contains this QuickTime movie.',)),
    (520, 'Specify Message', 208, 176, (('button', 9), ('combo box', 1), ('edit', 1), ('static', 6)), ('OK', 'Cancel', 'Se&nd the', '&File:', 'Field &value:', '&Text:', '&Bring target application to foreground')),
    (522, 'Today Calculation', 230, 50, (('static', 3),), ('Records remaining to calculate:',)),
    (523, 'File "^0"', 189, 55, (('button', 2), ('edit', 1), ('static', 2)), ('&Password', 'OK', 'Cancel')),
    (526, 'Change Password', 132, 107, (('button', 2), ('edit', 3), ('static', 3)), ('&Old password:', '&New password:', '&Confirm new password:')),
    (527, 'Confirm', 152, 65, (('button', 2), ('edit', 1), ('static', 1)), ('OK', 'Cancel', 'Confirm that you know a password that lets you access the entire file.')),
    (528, '', 156, 64, (('static', 1),), ('Opening "^0" as a guest of ^3...^2',)),
    (530, 'Tessory Dex', 179, 102, (('ZT3List', 1), ('button', 2), ('static', 1)), ('Waiting for ^0 guest(s) to close "^1".  Click Ask to ask all the...', '&Ask', 'Cancel')),
    (531, '', 182, 27, (('static', 1),), ('This file was not closed properly.  Tessory is now performing a...',)),
    (540, 'Recover', 230, 57, (('button', 1), ('static', 2)), ('Cancel',)),
    (599, '', 156, 64, (('static', 1),), ('Opening "^0" as read only...^2',)),
    (600, '', 156, 64, (('static', 1),), ('Opening "^0" as multi-user to allow guest access over the network...^2',)),
    (700, 'Preferences', 225, 190, (('button', 1), ('static', 1)), ('Done',)),
    (701, '', 224, 160, (('button', 4), ('combo box', 1), ('edit', 1), ('static', 2)), ('&Show all keyboard shortcuts in menus', '&Enable drag and drop text selection', 'Show status line &help')),
    (702, '', 254, 160, (('button', 6), ('combo box', 3), ('edit', 1), ('static', 2)), ('&Use smart quotes', '&Store Macintosh-compatible graphics', 'When opening "^0":')),
    (703, '', 224, 160, (('button', 5),), ('&Always lock layout tools', 'Add &newly defined fields to current layout', 'With button tool:')),
    (704, '', 224, 160, (('button', 2), ('combo box', 1), ('edit', 1), ('static', 3)), ('Save changes to disk:', '&during idle time', '&every')),
    (705, '', 224, 160, (('button', 2), ('combo box', 2), ('edit', 3), ('static', 5)), ('Modem commands', '&Setup:', '&Prefix:')),
    (706, '', 224, 160, (('combo box', 1), ('edit', 9), ('static', 5)), ('When dialing a phone number, look for and replace given text...', 'At &location:', '&If text begins with:')),
    (1000, '', 230, 50, (('button', 1), ('static', 1)), ('OK', '"^0" is write-protected or in use.  You will not be able to make...')),
    (1001, '', 230, 50, (('button', 1), ('static', 1)), ('OK', '"^0" was not created by Tessory or is severely damaged and cannot...')),
    (1002, '', 230, 60, (('button', 1), ('static', 1)), ('OK', '"^0" could not be created on this disk.  Use a different name, make...')),
    (1003, '', 230, 60, (('button', 1), ('static', 1)), ('OK', '"^0" could not be found and is required to complete this operation.')),
    (1004, '', 230, 50, (('button', 1), ('static', 1)), ('OK', '"^0" could not be opened.  (Error ^1)')),
    (1005, '', 230, 60, (('button', 1), ('static', 1)), ('OK', '"^0" is currently in use and could not be opened.  The file is...')),
    (1006, '', 230, 50, (('button', 1), ('static', 1)), ('OK', '"^0" cannot be opened because it would exceed the host\'s capacity. ...')),
    (1007, '', 230, 60, (('button', 1), ('static', 1)), ('OK', 'The temporary file "^0" could not be created on the disk.  Use a...')),
    (1123, 'Tessory Dex', 230, 70, (('button', 2), ('static', 2)), ('&Yes', '&No', '^0')),
    (1125, '', 230, 125, (('button', 2), ('static', 3)), ('OK', 'Cancel', 'You are about to become the host of the multi-user file "^0", which resides on a remote volume.', 'Copy the file to your own disk, or open it on the computer where it is stored.', 'Proceed to open the file anyway?')),
    (1300, 'Importing...', 230, 60, (('button', 1), ('static', 4)), ('Records remaining to import:', '&Stop', 'Importing from: ^0.')),
    (1310, 'Importing...', 230, 60, (('button', 1), ('static', 4)), ('Total records imported:', '&Stop', 'Importing from: ^0.')),
    (1340, '', 230, 60, (('button', 1), ('static', 1)), ('OK', '"^0" could not be imported. ^1')),
    (1400, 'Exporting...', 230, 60, (('button', 2), ('static', 3)), ('Records remaining to export:', '&Stop', 'Exporting to: ^0.')),
    (1410, 'Exporting...', 230, 60, (('button', 2), ('static', 3)), ('Records remaining to process:', '&Stop', 'Computing DBF field lengths')),
    (1500, 'Replace', 196, 159, (('button', 7), ('combo box', 1), ('edit', 2), ('static', 3)), ('Permanently replace the contents of the field\n"^0" in the ^2records...', '&Replace with: "^1"', 'Replace with &serial numbers:')),
    (1502, '', 230, 70, (('button', 3), ('static', 1)), ('Print &Below', 'Print &Above', 'Cancel')),
    (1503, '', 230, 120, (('button', 1), ('static', 2)), ('OK', 'This part cannot be positioned here.\nParts must be in the order:', 'Title Header\nHeader\nGrand...')),
    (1509, 'Tessory Dex', 194, 70, (('button', 3), ('static', 2)), ('&Revert Field', 'Yes', 'No')),
    (1510, 'Tessory Dex', 194, 70, (('button', 2), ('static', 2)), ('&Revert Field', 'OK')),
    (1511, 'Conversion of "^0"', 222, 81, (('button', 3), ('edit', 1), ('static', 2)), ('OK', 'Cancel', 'This file was created with a previous version of Tessory Dex and...')),
    (1514, '', 230, 50, (('button', 2), ('static', 1)), ('&Continue', 'Cancel', '^0 has been canceled. Do you wish to continue with this script?')),
    (1516, '', 230, 60, (('button', 2), ('static', 1)), ('&Continue', 'Cancel', 'The previous script step, "^0", could not be completed because of an...')),
    (1517, '', 230, 60, (('button', 2), ('static', 1)), ('&Continue', 'Cancel', 'The previous script step, "^0", could not be completed because it...')),
    (1521, '', 230, 60, (('button', 1), ('static', 1)), ('OK', 'The records were updated, but "^0" contains still more data for which...')),
    (1522, '', 230, 50, (('button', 1), ('static', 1)), ('OK', '"^0" contained only enough data to update the first ^1 records.')),
    (1525, '', 230, 50, (('button', 1), ('static', 1)), ('OK', 'Starting from the current record, only ^0 records can be omitted.')),
    (1528, '', 230, 70, (('button', 1), ('static', 2)), ('OK', '"^0" is damaged and cannot be opened.', 'Use the Recover command to recover this file.')),
    (1530, '', 230, 60, (('button', 1), ('static', 1)), ('OK', '^0 is modifying this record.  You cannot use it until ^0 is finished.')),
    (1532, '', 230, 60, (('button', 2), ('static', 1)), ('Cancel', 'OK', 'In the ^2 records that you are browsing, copy new lookup values based...')),
    (1533, '', 230, 50, (('button', 1), ('static', 1)), ('OK', 'There are no fields that look up values based on the field "^0".')),
    (1534, '', 230, 70, (('button', 1), ('static', 1)), ('OK', '"^0" contains fields with names longer than 60 characters.  Use the...')),
    (1537, '', 230, 60, (('button', 2), ('static', 1)), ('&Continue', 'Cancel', 'Recovery is still in progress.  Incompletely recovered files are...')),
    (1539, '', 230, 60, (('button', 1), ('static', 1)), ('OK', '"^0" is write-protected or in use and cannot be opened in its current...')),
    (1546, '', 230, 50, (('button', 2), ('static', 1)), ('&Delete', 'Cancel', 'Permanently delete this ^0?')),
    (1551, '', 230, 60, (('button', 1), ('static', 1)), ('OK', 'Field "^0" is defined to require a value, but it does not appear on...')),
    (1554, '', 230, 60, (('button', 2), ('static', 1)), ('OK', 'Cancel', "These labels won't fit an even number of times down the page.  Create...")),
    (1555, '', 230, 60, (('button', 1), ('static', 1)), ('OK', 'There is only room for ^0 lines of text on this layout.  After...')),
    (1556, '', 230, 60, (('button', 1), ('static', 1)), ('OK', '"^0" cannot be opened.  It is a temporary file for internal use by...')),
    (1558, 'Close File', 225, 133, (('ZT3List', 1), ('button', 2), ('edit', 1), ('static', 2)), ('Close Now', 'Cancel', '(Will attempt\n automatic close\n in ^2 seconds.)')),
    (1559, '', 230, 60, (('button', 1), ('static', 1)), ('OK', '^0 is modifying this layout.  You cannot use it until ^0 is finished.')),
    (1560, 'Tessory Dex', 225, 93, (('button', 1), ('static', 4)), ('Cancel', 'Message from "^0":', '(This dialog will be dismissed in ^2 seconds.)')),
    (1561, '', 230, 70, (('button', 1), ('static', 1)), ('OK', '^0 record(s) could not be modified because they were in use by other...')),
    (1562, '', 230, 50, (('button', 1), ('static', 1)), ('OK', 'These remaining ^0 record(s) were in use by other users and could not...')),
    (1563, '', 230, 60, (('button', 1), ('static', 1)), ('OK', '^0 is using the passwords.  You cannot use them until ^0 is finished.')),
    (1564, '', 230, 60, (('button', 1), ('static', 1)), ('OK', '^0 is modifying scripts. You cannot use scripts until ^0 is finished.')),
    (1565, '', 230, 70, (('button', 1), ('static', 1)), ('OK', '"^0" could not be opened automatically at this time.  To open "^0",...')),
    (1566, '', 230, 50, (('button', 1), ('static', 1)), ('OK', '"^0" cannot be opened because there are already 50 files open.')),
    (1567, '', 230, 60, (('button', 1), ('static', 1)), ('OK', 'Your password does not enable you to use this field.  You can use...')),
    (1570, '', 230, 50, (('button', 1), ('static', 1)), ('OK', 'This field cannot be modified until "^0" is given a valid value.')),
    (1573, '', 230, 60, (('button', 1), ('static', 1)), ('OK', 'The relationship "^0" is not valid and must be corrected before this...')),
    (1578, '', 230, 60, (('button', 1), ('static', 1)), ('OK', 'This command cannot be used with a shared file.  To use this command,...')),
    (1580, '', 230, 60, (('button', 1), ('static', 1)), ('OK', 'Tessory cannot host or be a guest of a file because ^0.')),
    (1582, '', 230, 60, (('button', 1), ('static', 1)), ('OK', 'Access to this layout is not currently available.  Therefore this...')),
    (1584, '', 230, 60, (('button', 2), ('static', 1)), ('&Add', '&Omit', 'Some fields have been omitted from the tab order and will be skipped...')),
    (1585, '', 230, 70, (('button', 3), ('static', 2)), ('&Modify Find', '&Continue', 'Cancel')),
    (1587, '', 230, 60, (('button', 1), ('static', 1)), ('OK', 'Your password to file "^0" does not allow you to edit this...')),
    (1590, '', 230, 60, (('button', 1), ('static', 1)), ('&Disconnect', 'Waiting for response from ^0. All other guests must wait until the...')),
    (1591, 'Hang Up Modem', 225, 35, (('button', 1), ('static', 1)), ('Hang Up Now', 'Dialing phone, hanging up in ^0 seconds.')),
    (1600, '', 230, 50, (('button', 2), ('static', 1)), ('&Delete', 'Cancel', '^0')),
    (1601, '', 230, 50, (('button', 3), ('static', 1)), ('&Related', 'Cancel', '&Master')),
    (3000, '', 230, 50, (('button', 1), ('static', 1)), ('&Exit', 'Lock synchronization error. (Error ^0)')),
    (3001, '', 230, 50, (('button', 1), ('static', 1)), ('&Exit', 'Communication with the host was interrupted and could not be...')),
    (3998, 'Export Records To File', 264, 154, (('button', 4), ('combo box', 2), ('edit', 1), ('list box', 2), ('static', 5)), ('Export File of &Type:', 'File &Name:', '&Directories:')),
    (3999, 'New File', 264, 156, (('button', 4), ('combo box', 2), ('edit', 1), ('list box', 2), ('static', 5)), ('File &Name:', '&Directories:', 'List Files of &Type:')),
    (4000, 'Open File', 264, 156, (('button', 5), ('combo box', 2), ('edit', 1), ('list box', 2), ('static', 5)), ('File &Name:', '&Directories:', 'List Files of &Type:')),
    (4002, 'Open New or Existing File', 264, 156, (('button', 5), ('combo box', 2), ('edit', 1), ('list box', 2), ('static', 5)), ('File &Name:', '&Directories:', 'List Files of &Type:')),
    (4003, 'Open Damaged File', 264, 156, (('button', 3), ('combo box', 2), ('edit', 1), ('list box', 2), ('static', 5)), ('File &Name:', '&Directories:', 'List Files of &Type:')),
    (4005, 'Import Picture', 264, 172, (('button', 5), ('combo box', 2), ('edit', 1), ('list box', 2), ('static', 5)), ('Import File of &Type:', 'File &Name:', '&Directories:')),
    (4009, '', 248, 31, (('static', 1),), ()),
    (4010, '', 249, 52, (('button', 1), ('static', 1)), ('&Hosts',)),
    (4011, '', 249, 52, (('button', 1), ('static', 1)), ('Store only a reference to the &file',)),
    (4012, '', 249, 52, (('combo box', 1), ('static', 2)), ('Save &a:',)),
    (4469, '', 230, 60, (('button', 2), ('static', 1)), ('&OK', '&Cancel', 'The selected group of objects includes at least one button. ...')),
    (5000, 'Entry Options for Field "^0"', 214, 247, (('button', 4), ('edit', 1), ('static', 2)), ('&Repeating field with a maximum of', 'repetitions', 'Storage O&ptions...')),
    (5001, '', 213, 197, (('button', 9), ('combo box', 1), ('static', 6)), ('&the', '&Serial number', 'ne&xt value')),
    (5002, '', 213, 197, (('button', 10), ('combo box', 2), ('static', 5)), ('&Of type', '&Not empty', '&Unique')),
    (5003, 'Specify Calculation', 311, 222, (('ZT3List', 3), ('button', 17), ('combo box', 3), ('edit', 2), ('static', 9)), ('OK', 'Cancel', 'Storage O&ptions...')),
    (5010, '^0Text Format^1', 279, 149, (('button', 18), ('combo box', 3), ('static', 6)), ('&Font:', 'Si&ze:', '&Color:')),
    (5019, 'Edit Value List "^1"', 170, 116, (('button', 2), ('edit', 1)), ('OK', 'Cancel')),
    (5022, 'Sort Records', 245, 180, (('ZT3List', 2), ('button', 10), ('combo box', 3), ('static', 4)), ('Clea&r All', '» &Move »', '&Sort')),
    (5023, 'Paragraph', 301, 88, (('button', 11), ('combo box', 3), ('edit', 6), ('static', 13)), ('Alignment', '&Left', '&Center')),
    (5024, 'Tabs', 195, 146, (('ZT3List', 1), ('button', 11), ('edit', 3), ('static', 7)), ('Type', '&Left', '&Center')),
    (5027, 'Tessory Dex', 152, 43, (('button', 2), ('edit', 1), ('static', 2)), ('&Custom font size:', 'Point', 'OK')),
    (5028, 'Tessory Dex', 166, 43, (('button', 2), ('combo box', 1), ('edit', 1), ('static', 1)), ('&Custom line spacing:', 'OK', 'Cancel')),
    (5030, 'Part Definition', 244, 193, (('ZT3List', 1), ('button', 15), ('combo box', 1), ('edit', 1), ('static', 1)), ('&Title Header', '&Header', '&Leading Grand Summary')),
    (5034, 'Hosts', 196, 121, (('ZT3List', 1), ('button', 2)), ('Open', 'Cancel')),
    (5035, 'Hosts', 196, 168, (('ZT3List', 2), ('button', 2)), ('Open', 'Cancel')),
    (5036, 'Part Setup', 211, 126, (('ZT3List', 1), ('button', 4)), ('&Create...', 'C&hange...', '&Delete')),
    (5037, '', 264, 156, (('button', 3), ('combo box', 3), ('edit', 1), ('list box', 2), ('static', 6)), ('Save &a:', 'File &Name:', '&Directories:')),
    (5038, 'Save A Copy', 230, 57, (('button', 1), ('static', 2)), ('Saving: "^0"', 'Cancel')),
    (5039, 'Import Field Mapping', 311, 230, (('ZT3List', 2), ('button', 9), ('combo box', 2), ('static', 6)), ('&View By:', 'Data in: "^0"', 'Fields in: "^1"')),
    (5040, 'Specify Field Order for Export', 293, 203, (('ZT3List', 2), ('button', 8), ('combo box', 2), ('static', 3)), ('Clea&r All', '» &Move »', 'Move &All')),
    (5041, 'Error', 162, 66, (('button', 1), ('edit', 1), ('static', 1)), ('This name is too long.\rPlease enter a new unique &name.', 'OK')),
    (5042, 'Other...', 213, 89, (('button', 2), ('edit', 1)), ('OK', 'Cancel')),
    (5043, 'Summarize By', 213, 89, (('ZT3List', 1), ('button', 2)), ('OK', 'Cancel')),
    (5500, 'Specify Mail', 265, 258, (('button', 22), ('edit', 4), ('static', 5)), ('OK', 'Cancel', '&To:', 'Field Value', 'Specify...', 'Text', 'Address...', '&CC:', '&Subject:', '&Message:', 'Attach File')),
    (5501, 'DDE Execute', 206, 228, (('button', 16), ('edit', 3), ('static', 4)), ('OK', 'Cancel', '&Service Name', 'Field Value', 'Specify...', 'Text', '&Topic', 'File Name', '&Commands')),
    (5502, 'Dial Phone', 205, 89, (('button', 7), ('edit', 1), ('static', 1)), ('&Field Value', '&Number', '&Specify...')),
    (5503, 'Tessory Dex', 225, 58, (('button', 1), ('static', 1)), ('OK',)),
    (5510, 'Pause/Resume Options', 265, 105, (('button', 7), ('edit', 3), ('static', 4)), ('OK', 'Cancel', 'Pause script and wait for user interaction', '&Indefinitely', 'For duration given by field &value', 'Speci&fy...', 'For &duration:', '&hours', '&minutes', '&seconds')),
    (5511, 'Specify Message', 153, 159, (('button', 3), ('edit', 4), ('static', 4)), ('&Message Text:', 'Button Captions', '&First (default):')),
    (5512, 'Tessory Dex', 225, 58, (('button', 3), ('static', 1)), ()),
    (5513, 'Lookup for Field "^0"', 265, 184, (('ZT3List', 1), ('button', 8), ('combo box', 1), ('edit', 1), ('static', 3)), ('OK', 'Cancel', 'Lookup a value from the first\nmatching record given by the...')),
    (6002, 'Tessory Dex', 194, 70, (('button', 2), ('static', 2)), ('OK', 'Cancel')),
    (6000, 'Define Fields for "^1"', 340, 236, (('ZT3List', 1), ('button', 14), ('combo box', 1), ('edit', 1), ('static', 16)), ('&Create', 'Done', 'D&elete', '&Options...', '&Save', 'D&uplicate', 'Field &Name:')),
    (6003, 'Tessory Dex', 230, 100, (('button', 2), ('static', 2)), ('OK', 'Cancel')),
    (6004, 'Tessory Dex', 194, 60, (('button', 2), ('static', 2)), ('&Delete', 'Cancel')),
    (6928, '', 230, 60, (('button', 2), ('static', 1)), ('OK', 'Cancel', 'There may not be enough disk space to complete this operation. ...')),
    (7629, 'Define Groups', 231, 156, (('ZT3List', 1), ('button', 6), ('edit', 1), ('static', 2)), ('&Create', '&Done', '&Rename', 'D&elete', '&Access...', '&Passwords...', 'Groups for File "^0"', '&Group Name')),
    (8000, 'Define Relationships', 330, 175, (('ZT3List', 1), ('button', 5), ('static', 4)), ('&Done', '&New...', '&Edit...')),
    (8001, '', 225, 53, (('button', 3), ('static', 1)), ("&Don't Save", 'Cancel', '&Save')),
    (8005, 'Edit Relationship', 300, 210, (('ZT3List', 2), ('button', 5), ('edit', 1), ('static', 6)), ('OK', 'Cancel', 'Relationship &Name:')),
    (8009, '', 254, 26, (('static', 1),), ('Specify a file to relate to "^0":',)),
    (8100, 'Portal Setup', 174, 143, (('button', 6), ('combo box', 1), ('edit', 1), ('static', 6)), ('&Show records from', 'Allow &deletion of portal records', 'S&how')),
    (8101, 'Storage Options for Field "^0"', 251, 136, (('button', 6), ('combo box', 1), ('static', 4)), ('OK', 'Cancel', '&On')),
    (8102, 'Storage Options for Field "^0"', 254, 120, (('button', 5), ('combo box', 1), ('static', 4)), ('OK', 'Cancel', '&On')),
    (8110, 'Options for Summary Field "^0"', 286, 158, (('ZT3List', 2), ('button', 10), ('combo box', 1), ('static', 1)), ('OK', 'Cancel', '&Total of')),
    (8200, 'Define Value Lists', 275, 190, (('ZT3List', 1), ('button', 8), ('edit', 2), ('static', 5)), ('&Create', '&Save', 'D&elete')),
    (8201, '', 230, 60, (('button', 1), ('static', 1)), ('OK', '^0 is modifying these items. You cannot use these items until ^0 is...')),
    (8210, 'Specify Fields for Value List', 282, 196, (('ZT3List', 2), ('button', 4), ('static', 2)), ('OK', 'Cancel', 'Specif&y File...')),
    (9006, 'Created with Tessory Dex 3.0 from Halvard', 210, 44, (('static', 1),), ()),
    (9999, '', 230, 60, (('button', 1), ('static', 1)), ('OK', '^0')),
    (10000, '', 230, 84, (('button', 1), ('static', 1)), ('OK', '^0')),
    (10001, '', 230, 84, (('button', 2), ('static', 1)), ('OK', 'Cancel', '^0')),
    (10002, '', 230, 84, (('button', 2), ('static', 1)), ('&Yes', '&No', '^0')),
    (10003, '', 230, 84, (('button', 2), ('static', 1)), ('&No', '&Yes', '^0')),
    (11076, '', 230, 60, (('button', 3), ('static', 1)), ('&Yes', '&No', 'Cancel')),
    (12399, '', 230, 70, (('button', 1), ('static', 1)), ('OK', 'The selected group of objects includes at least one container or...')),
    (18096, '', 230, 50, (('button', 1), ('static', 1)), ('OK', 'The selected value must be in the range ^0 to ^1, inclusively.')),
    (18097, '', 230, 50, (('button', 1), ('static', 1)), ('OK', 'The length of the selected text cannot exceed ^0 characters.')),
    (20000, '', 230, 50, (('button', 1), ('static', 1)), ('Tessory could not allocate enough memory to start.  Close other...', 'OK')),
    (20640, 'Options for Global Field "^0"', 231, 88, (('button', 3), ('combo box', 1), ('edit', 1), ('static', 3)), ('A global field is defined to contain only one value which is shared...', 'repetitions', '&Data type:')),
    (22607, '', 225, 93, (('button', 1), ('static', 2)), ('OK', 'Line attributes can only be applied to fields which have borders specified through the Field Borders dialog.', '(Note that the feature "Field Boundaries" under the Show menu will show boundaries on all fields without formatted borders.)')),
    (24001, 'File Format Conversion', 230, 67, (('static', 3),), ('Converting: ^0 to Tessory Dex ^1 format',)),
    (24002, 'File Block Conversion', 230, 57, (('button', 1), ('static', 2)), ('Converting file "^0" to "^1"', 'Cancel')),
    (25005, '', 225, 53, (('button', 1), ('static', 1)), ('OK', '^0')),
    (24457, 'Define Passwords', 316, 190, (('ZT3List', 1), ('button', 17), ('combo box', 1), ('edit', 1), ('static', 4)), ('&Create', '&Done', 'C&hange', 'De&lete', '&Access...', '&Groups...', 'Access the &entire file', '&Browse records', 'Define &value lists', 'Passwords for File "^0"', '&Password', 'Privileges', 'Available &menu commands:')),
    (25006, '', 225, 53, (('button', 1), ('static', 1)), ('OK', 'An error occured in the spelling checker.  System error ^0.')),
    (25999, 'Set Tab Order', 98, 90, (('button', 6), ('static', 1)), ('OK', 'Cancel', '&Revert to Default')),
    (26318, 'Access Privileges', 406, 196, (('ZT3List', 4), ('button', 3), ('static', 16)), ('&Save', '&Done', '&Groups', '&Passwords', '&Layouts', '&Fields', 'Access Privileges for File "^0"', 'Access', 'No access', '&Revert', 'Read only', 'Cannot be changed')),
    (32001, '', 225, 53, (('button', 2), ('static', 1)), ('OK', 'Cancel', '^0')),
    (32500, '', 225, 53, (('button', 1), ('static', 1)), ('OK', 'Attempt to modify read-only file. (Location ^0)')),
    (32501, '', 225, 53, (('button', 1), ('static', 1)), ('OK', 'Attempt to write to read-only file! (Location ^0)')),
    ('ABORTDLG', 'Print Status', 130, 74, (('button', 1), ('static', 5)), ('Cancel', 'Document: ', 'Page: ')),
    ('FONTMENUDLG', 'Configure Font Menu', 243, 132, (('button', 7), ('list box', 3), ('static', 2)), ('OK', 'Available &Fonts', 'Clea&r All')),
    ('NEWPRINTDLG', 'Print', 223, 200, (('button', 12), ('combo box', 3), ('edit', 4), ('static', 7)), ('P&rint:', 'Printer:  System Default', 'Print Range')),
    ('PRINT95DLG', 'Print', 289, 240, (('button', 13), ('combo box', 3), ('edit', 8), ('static', 11)), ('P&rint:', '&Name:', '&Properties...')),
    ('PRNSETUP95DLG', 'Print Setup', 288, 178, (('button', 8), ('combo box', 3), ('edit', 4), ('static', 8)), ('Printer', '&Name:', '&Properties...')),
    ('PRNSETUPDLG', 'Print Setup', 287, 122, (('button', 11), ('combo box', 3), ('static', 4)), ('Printer', '(No Default Printer)', '&Default Printer')),
    ('RECORDDLG', 'Sound Record', 154, 63, (('button', 7), ('msctls_progress32', 1), ('static', 4)), ('&r', '&s', '&p')),
    ('SAVEAS', '', 162, 55, (('button', 2), ('edit', 1), ('static', 1)), ('Save', 'Cancel', 'Save Debug File As')),
]

# System templates (file, print and setup dialogs): no kind digits.
SYSTEM = {3998, 3999, 4000, 4002, 4003, 4005, 4009, 4010, 4011, 4012, 5037,
          "ABORTDLG", "NEWPRINTDLG", "PRINT95DLG", "PRNSETUP95DLG", "PRNSETUPDLG",
          "FONTMENUDLG", "RECORDDLG", "SAVEAS"}
# Child templates added to the common file dialogs.
CHILD = {4009, 4010, 4011, 4012}
# Prompts that the program opens by number through its dialog layer while a file dialog
# runs (locate a missing file, a movie, a file to relate to): pop-ups whose items carry
# kind digits, never children of the frame.
PROMPTS = {517: '"^0" could not be found.  Please locate the file or click Cancel to cancel any further requests for this file.',
           519: "Please locate the file that contains this QuickTime movie.",
           8009: 'Specify a file to relate to "^0":'}

# Item numbers that the code opening a dialog relies on: dialog -> {item: (kind, text)};
# text None when the code fills it in or the item shows none.
P, C, R, S, E, U, L, B, G = "push", "check", "radio", "static", "edit", "user", "list", "combo", "group"
STATED_ITEMS = {
    8: {1: (P, "&Continue"), 2: (P, "&Exit"), 3: (S, "This file is damaged...")},
    284: {1: (S, "Find in progress..."), 2: (P, "Cancel"), 5: (S, 'Processing field "^0"')},
    285: {1: (S, "Records remaining to index:")},
    523: {3: (E, None), 4: (S, "(Leave blank for limited access)")},
    526: {1: (P, "OK"), 2: (P, "Cancel"), 3: (E, None), 4: (E, None), 5: (E, None),
          6: (S, "&Old password:"), 7: (S, "&New password:"), 8: (S, "&Confirm new password:")},
    527: {1: (P, "OK"), 2: (P, "Cancel"), 3: (E, None)},
    530: {1: (P, "&Ask"), 2: (P, "Cancel"), 3: (S, "Waiting for ^0 guest(s) to close...")},
    1502: {1: (P, "Print &Below"), 2: (P, "Cancel"), 3: (P, "Print &Above")},
    1509: {1: (P, "Yes"), 2: (P, "No"), 3: (S, None), 4: (P, "&Revert Field"), 5: (U, None)},
    1510: {1: (P, "OK"), 3: (S, None), 4: (P, "&Revert Field"), 5: (U, None)},
    1511: {1: (P, "OK"), 2: (P, "Cancel"), 3: (U, None),
           4: (S, "This file was created with a previous version of Tessory Dex..."),
           5: (C, "&Rename old file as:"), 6: (E, None)},
    1558: {1: (P, "Close Now"), 2: (P, "Cancel"), 3: (E, None),
           4: (S, "(Will attempt\n automatic close\n in ^2 seconds.)"),
           5: (S, "Files to close:"), 6: (L, None)},
    1560: {1: (P, "Cancel"), 2: (S, None), 3: (S, None),
           4: (S, "(This dialog will be dismissed in ^2 seconds.)"), 5: (U, None)},
    # The Preferences dialog and its pages: the items each page procedure reads and sets.
    700: {1: (P, "Done"), 3: (U, None)},
    701: {16: (C, "&Show all keyboard shortcuts in menus"),
          17: (C, "&Enable drag and drop text selection"), 22: (C, "Show status line &help"),
          8: (C, "Show &templates in New File dialog"), 15: (E, None), 19: (B, None)},
    702: {14: (C, "&Use smart quotes"), 17: (C, "&Store Macintosh-compatible graphics"),
          8: (C, "&Try default password:"), 9: (E, None), 18: (C, "S&witch to layout:"),
          19: (B, None), 10: (C, "&Perform script:"), 11: (B, None),
          12: (C, "Pe&rform script:"), 13: (B, None),
          15: (S, 'When opening "^0":'), 16: (S, 'When closing "^0":')},
    703: {8: (C, "&Always lock layout tools"),
          9: (C, "Add &newly defined fields to current layout"),
          11: (R, "&create rounded buttons"), 12: (R, "c&reate rectangular buttons")},
    704: {10: (R, "&during idle time"), 11: (R, "&every"), 14: (B, None), 17: (E, None)},
    705: {8: (E, None), 9: (E, None), 10: (E, None), 11: (B, None), 12: (B, None),
          13: (P, "&Defaults")},
    706: {8: (B, None), **{n: (E, None) for n in range(9, 18)}},
    1585: {1: (P, "&Modify Find"), 2: (P, "Cancel"), 3: (P, "&Continue")},
    5019: {1: (P, "OK"), 2: (P, "Cancel"), 3: (E, None)},
    5022: {1: (P, "&Sort"), 2: (P, "Don&e"), 3: (P, "\u00bb &Move \u00bb"), 4: (P, "&Unsort"),
           5: (P, "Clea&r All"), 6: (L, None), 7: (L, None), 8: (R, "&Ascending order"),
           9: (R, "&Descending order"), 10: (R, "Custom order based on &value list"),
           11: (B, None), 12: (S, "Sort &Order"), 14: (C, "&Include summary fields"),
           15: (B, None), 16: (C, "Override field's &language for sort"), 17: (B, None),
           20: (S, None), 21: (S, None), 22: (S, None)},
    5034: {1: (P, "Open"), 2: (P, "Cancel"), 5: (L, None)},
    5035: {1: (P, "Open"), 2: (P, "Cancel"), 5: (L, None), 6: (L, None)},
    5038: {1: (S, 'Saving: "^0"'), 3: (P, "Cancel")},
    6002: {1: (P, "Cancel"), 2: (P, "OK"), 3: (S, None)},
    6003: {1: (P, "Cancel"), 2: (P, "OK"), 3: (S, None)},
    6004: {1: (P, "Cancel"), 2: (P, "&Delete"), 3: (S, None)},
    6928: {1: (P, "OK"), 2: (P, "Cancel"), 3: (S, "There may not be enough disk space...")},
    8000: {1: (P, "&Done"), 2: (P, "&New..."), 3: (P, "&Edit..."), 5: (P, "D&uplicate"),
           6: (P, "D&elete"), 7: (L, None), 8: (S, "^0 relationship(s)"), 9: (S, None),
           10: (S, None), 11: (S, None)},
    8005: {1: (P, "OK"), 2: (P, "Cancel"), 4: (E, None), 6: (P, "&Change File..."),
           10: (S, None), 11: (L, None), 12: (L, None), 13: (C, None), 15: (C, None)},
    8001: {1: (P, "&Save"), 2: (P, "Cancel"), 3: (P, "&Don't Save")},
    8200: {1: (P, "&Done"), 2: (P, "&Create"), 4: (P, "&Save"), 5: (P, "D&uplicate"),
           6: (P, "D&elete"), 7: (L, None), 8: (S, "^0 value list(s)"),
           9: (S, "Value List &Name"), 10: (E, None), 12: (E, None),
           13: (R, "Use cus&tom values:"), 14: (R, "Use values from &field:"),
           16: (S, "Each value must be separated by a carriage return..."),
           18: (P, "Specif&y Field..."), 19: (S, None)},
    8210: {1: (P, "OK"), 2: (P, "Cancel"), 3: (P, "Specif&y File..."), 4: (S, '"^0"'),
           5: (C, "&Also display values from:"), 7: (L, None), 8: (L, None),
           20: (S, "Use &values from this field:")},
    10003: {1: (P, "&No"), 2: (P, "&Yes")},
    11076: {1: (P, "&Yes"), 2: (P, "Cancel"), 3: (P, "&No")},
    24001: {2: (U, None), 3: (S, "Converting: ^0 to Tessory Dex ^1 format"), 4: (S, None)},
    24002: {1: (S, 'Converting file "^0" to "^1"'), 2: (U, None), 3: (P, "Cancel")},
    277: {1: (P, "&Paste"), 2: (P, "Cancel"), 3: (L, None), 4: (C, "&Show individual words")},
    503: {1: (P, "OK"), 2: (P, "Cancel"), 3: (P, "&Change File..."), 4: (B, None),
          5: (S, 'File: "^0"^1'), 6: (S, "&Script:")},
    499: {1: (P, "OK"), 2: (P, "Cancel"), 3: (E, None), 4: (S, "&Go to ^0")},
    513: {1: (P, "OK"), 2: (P, "Cancel"), 3: (S, "The following information is needed..."),
          4: (S, "Print Setup:"), 5: (R, None), 6: (R, None), 7: (R, None), 8: (R, None),
          9: (R, None), 10: (R, None), 11: (R, None), 12: (R, None), 13: (R, None),
          14: (R, None), 15: (S, "* Keep the information already saved for this script"),
          16: (S, "* Replace it with the information currently in use"),
          17: (S, "Import Order:"), 18: (S, "Find Requests:"), 19: (S, "Sort Order:"),
          20: (S, "Export Order:")},
    515: {1: (P, "&Omit"), 2: (P, "Cancel"), 3: (E, None)},
    518: {3: (R, "Keeping them in the original record"),
          4: (R, "Splitting them into separate records"),
          5: (S, "Import values in repeating fields by:"),
          6: (C, "&Perform auto-enter options while importing"), 7: (S, None)},
    517: {1: (S, PROMPTS[517])},
    519: {1: (S, PROMPTS[519])},
    8009: {1: (S, PROMPTS[8009])},
    1125: {1: (P, "OK"), 2: (P, "Cancel"),
           3: (S, 'You are about to become the host of the multi-user file "^0", which resides on a remote volume.'),
           4: (S, "Copy the file to your own disk, or open it on the computer where it is stored."),
           5: (S, "Proceed to open the file anyway?")},
    22607: {1: (P, "OK"),
            2: (S, "Line attributes can only be applied to fields which have borders specified through the Field Borders dialog."),
            3: (S, '(Note that the feature "Field Boundaries" under the Show menu will show boundaries on all fields without formatted borders.)')},
    1123: {1: (P, "&Yes"), 2: (P, "&No"), 3: (S, "^0"), 4: (U, None)},
    1500: {1: (P, "R&eplace"), 2: (P, "Cancel"), 3: (S, "Permanently replace the contents..."),
           4: (R, '&Replace with: "^1"'), 5: (R, "Replace with &serial numbers:"),
           6: (R, "Replace with &calculated result:"), 7: (E, None), 8: (E, None),
           9: (S, "Initial &value:"), 10: (C, "&Update serial number in Entry Options?"),
           11: (P, "Specify..."), 12: (S, "&Increment by:"), 13: (B, None)},
    5000: {1: (P, "OK"), 2: (P, "Cancel"), 4: (U, None), 5: (P, "Storage O&ptions..."),
           6: (C, "&Repeating field with a maximum of"), 7: (S, "repetitions"), 9: (E, None)},
    5003: {1: (P, "OK"), 2: (P, "Cancel"), 3: (L, None), 4: (L, None), 5: (L, None),
           6: (E, None), 7: (C, "&Repeating field with a maximum of"), 8: (E, None),
           9: (S, "values"), 10: (S, "&Calculation result is"), 11: (B, None),
           12: (S, "Calculation result must be"), 13: (S, None), 14: (P, " + "),
           15: (P, " - "), 16: (P, " * "), 17: (P, " / "), 18: (P, "()"), 19: (P, "\u00b6"),
           20: (P, '""'), 21: (P, " & "), 22: (B, None), 24: (S, "^1 &="),
           25: (P, ""), 26: (P, ""), 27: (P, ""),
           28: (S, "Non-zero values are true, zero and empty values are false."),
           29: (S, "&View"), 30: (B, None), 32: (P, "Storage O&ptions..."),
           33: (C, "&Do not evaluate if all referenced fields are empty"),
           35: (C, "Validate only if field has been &modified"),
           36: (S, 'Validation for field "^1" &=')},
    5010: {1: (P, "OK"), 2: (P, "Cancel"), 3: (B, None), 4: (B, None), 5: (S, None),
           6: (P, "Pa&ragraph..."), 7: (C, "&Plain"), 8: (C, "&Bold"), 9: (C, "&Italic"),
           10: (C, "&Underline"), 11: (C, "&Word Underline"), 12: (C, "&Double Underline"),
           13: (C, "C&ondense"), 14: (C, "&Extend"), 15: (C, "Stri&keout"),
           16: (C, "Sma&ll Caps"), 17: (C, "Superscrip&t"), 18: (C, "&Subscript"),
           19: (C, "C&ase:"), 20: (S, "&Font:"), 21: (S, "Si&ze:"), 22: (S, "&Color:"),
           23: (U, None), 24: (G, "Sample"), 33: (G, "Style"), 37: (B, None), 41: (U, None)},
    5023: {1: (P, "OK"), 2: (P, "Cancel"), 3: (B, None), 4: (B, None), 5: (B, None),
           6: (R, "&Left"), 7: (R, "&Center"), 8: (R, "&Right"), 9: (R, "&Justified"),
           10: (S, "&Height"), 11: (S, "&Above"), 12: (S, "&Below"), 13: (G, "Alignment"),
           15: (E, None), 16: (E, None), 17: (E, None), 18: (G, "Line Spacing"),
           19: (P, "A&pply"), 20: (P, "Tab&s..."), 24: (S, "Lef&t"), 25: (S, "Ri&ght"),
           26: (S, "&First"), 27: (E, None), 28: (E, None), 29: (E, None),
           30: (G, "Indent")},
    5024: {1: (P, "OK"), 2: (P, "Cancel"), 3: (P, "Appl&y"), 4: (P, "Cl&ear"),
           5: (R, "&Left"), 6: (R, "&Center"), 7: (R, "&Right"), 8: (R, "&Align on:"),
           9: (L, None), 10: (E, None), 12: (S, "&Position:"), 13: (S, "&Fill Character:"),
           14: (E, None), 15: (E, None), 20: (P, "&New"), 21: (G, "Type"), 23: (P, "&Set")},
    5027: {1: (P, "OK"), 2: (P, "Cancel"), 3: (E, None), 4: (S, "&Custom font size:"),
           5: (S, "Point")},
    5030: {1: (P, "OK"), 2: (P, "Cancel"), 3: (R, "&Title Header"), 4: (R, "&Header"),
           5: (R, "&Leading Grand Summary"), 6: (R, "&Body"),
           7: (R, "&Sub-summary when sorted by:"), 8: (R, "Trailing &Grand Summary"),
           9: (R, "&Footer"), 10: (R, "Title F&ooter"), 11: (L, None), 12: (E, None),
           13: (C, "Page brea&k before each occurrence"), 14: (C, "Page break after e&very"),
           15: (C, "&Restart page numbers after each occurrence"), 16: (S, "occurrences"),
           17: (C, "&Allow part to break across page boundaries"),
           18: (C, "&Discard remainder of part before new page"), 19: (B, None)},
    5036: {1: (P, "Don&e"), 2: (P, "&Create..."), 3: (P, "C&hange..."), 4: (P, "&Delete"),
           5: (L, None)},
    5039: {1: (P, "&Import"), 2: (P, "Cancel"), 3: (L, None), 4: (L, None),
           5: (S, 'Data in: "^0"'), 6: (S, 'Fields in: "^1"'), 7: (R, "&Add new records"),
           8: (R, "&Replace data in current found set"), 9: (S, "Scan\nData"),
           10: (P, "&<<"), 11: (P, "&>>"), 12: (S, "Record ^2 of ^3"),
           13: (S, "&Character Set:"), 14: (B, None), 15: (S, "&View By:"), 16: (B, None),
           17: (P, None), 18: (P, None), 19: (P, "&Define Fields...")},
    5040: {1: (P, "&Export"), 2: (P, "Cancel"), 3: (R, "&Don't format output"),
           4: (R, "&Format output using current layout"), 5: (L, None), 6: (L, None),
           7: (P, "\u00bb &Move \u00bb"), 8: (P, "&Summarize by..."), 9: (B, None),
           10: (P, "Move &All"), 11: (S, "Field &Order"), 12: (P, "Clea&r All"), 13: (B, None),
           14: (S, "&Character Set:"), 15: (S, None)},
    5042: {1: (P, "OK"), 2: (P, "Cancel"), 3: (E, None)},
    5043: {1: (P, "OK"), 2: (P, "Cancel"), 3: (L, None)},
    5511: {1: (P, "OK"), 2: (P, "Cancel"), 3: (E, None), 4: (E, None), 5: (E, None),
           6: (E, None)},
    5512: {1: (P, None), 2: (P, None), 3: (P, None), 4: (S, None)},
    5513: {1: (P, "OK"), 2: (P, "Cancel"), 3: (B, None),
           4: (S, "Lookup a value from the first\nmatching record given by the relationship:"),
           6: (L, None), 7: (G, "If no exact match, then:"), 8: (R, "do &not copy"),
           9: (R, "copy next &lower value"), 10: (R, "copy next &higher value"),
           11: (R, "&use"), 12: (E, None), 13: (C, "&Don't copy contents if empty"),
           19: (S, '(Match a new entry in "^1" with "^2".)'), 20: (S, 'Copy from "^3":')},
    8101: {1: (P, "OK"), 2: (P, "Cancel"), 3: (R, "&On"), 4: (R, "O&ff"),
           5: (C, "Automatically turn &indexing on if needed"),
           6: (C, "&Do not store calculation results -- calculate only when needed"),
           7: (B, None), 8: (S, "Indexing and storing the results of a calculation..."),
           9: (S, "Default &language for indexing and sorting text:"), 12: (S, "Indexing:")},
    8102: {1: (P, "OK"), 2: (P, "Cancel"), 3: (R, "&On"), 4: (R, "O&ff"),
           5: (C, "Automatically turn &indexing on if needed"), 6: (B, None),
           7: (S, "Indexing improves performance..."),
           8: (S, "Default &language for indexing and sorting text:"), 10: (S, "Indexing:")},
    8110: {1: (P, "OK"), 2: (P, "Cancel"), 3: (R, "&Total of"), 4: (R, "&Average of"),
           5: (R, "&Count of"), 6: (R, "&Minimum"), 7: (R, "Ma&ximum"),
           8: (R, "&Standard Deviation of"), 9: (R, "&Fraction of Total of"), 10: (C, None),
           11: (L, None), 12: (L, None), 13: (S, None), 22: (B, None)},
    20640: {1: (P, "OK"), 2: (P, "Cancel"), 3: (B, None),
            4: (C, "&Repeating field with a maximum of"), 5: (E, None),
            6: (S, "A global field is defined to contain only one value..."),
            7: (S, "&Data type:"), 8: (S, "repetitions")},
    25999: {1: (P, "OK"), 2: (P, "Cancel"), 3: (P, "&Revert to Default"),
            4: (R, "&Edit tab order"), 5: (R, "&Create new tab order"), 6: (G, None),
            8: (S, "^0 of ^1 items set")},
    # system templates: the ids the common dialogs and their hooks look for
    "ABORTDLG": {2: (P, "Cancel"), 1088: (S, None), 1089: (S, None)},
    "NEWPRINTDLG": {1: (P, "OK"), 2: (P, "Cancel"), 1024: (P, "&Setup..."), 1056: (R, "&All"),
                    1057: (R, None), 1058: (R, None), 1152: (E, None), 1153: (E, None),
                    1154: (E, None), 1155: (E, None), 1040: (C, None), 1041: (C, None),
                    1042: (C, "&Update all Links before printing"), 1088: (S, None),
                    1136: (B, None), 1137: (B, None), 1138: (B, None)},
    "PRINT95DLG": {1: (P, "OK"), 2: (P, "Cancel"), 1025: (P, "&Properties..."),
                   1056: (R, "&All"), 1057: (R, None), 1058: (R, None), 1152: (E, None),
                   1153: (E, None), 1154: (E, None), 1155: (E, None), 1040: (C, None),
                   1041: (C, None), 1042: (C, "&Update all Links before printing"),
                   1137: (B, None), 1138: (B, None), 1139: (B, None), 1098: (E, None),
                   1099: (E, None), 1100: (E, None), 1101: (E, None)},
    "PRNSETUPDLG": {1: (P, "OK"), 2: (P, "Cancel"), 1056: (R, None), 1057: (R, None),
                    1058: (R, "&Default Printer"), 1059: (R, None), 1088: (S, None),
                    1136: (B, None), 1137: (B, None), 1138: (B, None)},
    "PRNSETUP95DLG": {1: (P, "OK"), 2: (P, "Cancel"), 1025: (P, "&Properties..."),
                      1056: (R, None), 1057: (R, None), 1136: (B, None), 1137: (B, None),
                      1138: (B, None), 1098: (E, None), 1099: (E, None), 1100: (E, None),
                      1101: (E, None)},
    5037: {1092: (S, "Save &a:"), 1138: (B, None), 1090: (S, "File &Name:"), 1152: (E, None),
           1120: ("listbox", None), 1088: (S, None), 1121: ("listbox", None),
           1089: (S, "List Files of &Type:"), 1136: (B, None), 1091: (S, "Dri&ves:"),
           1137: (B, None), 1: (P, "&Save"), 2: (P, "Cancel"), 1038: (P, "&Help")},
    # The step option dialogs: the items their code reads and sets.
    502: {1: (P, "OK"), 2: (P, "Cancel"), 3: (L, None), 5: (E, None), 6: (B, None)},
    520: {1: (P, "OK"), 2: (P, "Cancel"), 4: (S, None), 6: (B, None), 8: (R, "&File:"),
          9: (R, "Field &value:"), 10: (R, "&Text:"), 11: (P, "Spec&ify..."),
          12: (E, None), 13: (P, "Spec&ify..."),
          14: (C, "&Bring target application to foreground"), 17: (S, None), 18: (S, None)},
    5500: {1: (P, "OK"), 2: (P, "Cancel"), 3: (R, "Field Value"), 4: (R, "Text"),
           5: (P, "Specify..."), 6: (S, None), 7: (E, None), 8: (P, "Address..."),
           9: (R, "Field Value"), 10: (R, "Text"), 13: (E, None), 14: (P, "Address..."),
           15: (R, "Field Value"), 16: (R, "Text"), 19: (E, None), 20: (R, "Field Value"),
           21: (R, "Text"), 22: (P, "Specify..."), 23: (S, None), 24: (E, None),
           25: (P, "Specify..."), 26: (S, None), 27: (C, "Attach File")},
    5501: {1: (P, "OK"), 2: (P, "Cancel"), 3: (R, "Field Value"), 4: (R, "Text"),
           5: (P, "Specify..."), 6: (E, None), 7: (R, "Field Value"), 8: (R, "File Name"),
           9: (R, "Text"), 10: (P, "Specify..."), 11: (P, "Specify..."), 12: (E, None),
           13: (R, "Field Value"), 14: (R, "Text"), 15: (P, "Specify..."), 16: (E, None),
           17: (S, None), 18: (S, None), 19: (S, None), 20: (S, None)},
    5510: {1: (P, "OK"), 2: (P, "Cancel"), 3: (R, "&Indefinitely"),
           4: (R, "For duration given by field &value"), 5: (R, "For &duration:"),
           6: (P, "Speci&fy..."), 7: (E, None), 8: (E, None), 9: (E, None), 11: (S, None),
           14: (S, "&hours"), 15: (S, "&minutes"), 16: (S, "&seconds"),
           18: (G, "Pause script and wait for user interaction")},
    5042: {1: (P, "OK"), 2: (P, "Cancel"), 3: (E, None)},
}
# file templates: the common file dialog's controls, and the Hosts button and Read Only box
FILE_BASE = {1: P, 2: P, 1038: P, 1090: S, 1152: E, 1120: "listbox", 1088: S, 1121: "listbox",
             1089: S, 1136: B, 1091: S, 1137: B}
for _ident, _extra in ((3999, {1040: C}), (4000, {1034: P, 1040: C}),
                       (4002, {1034: P, 1040: C}), (4003, {})):
    STATED_ITEMS[_ident] = {k: (v, None) for k, v in {**FILE_BASE, **_extra}.items()}
KIND_CLASS = {P: ("button", "4"), C: ("button", "5"), R: ("button", "6"), G: ("button", "0"),
              S: ("static", "8"), E: ("edit", "9"), U: ("static", "0"), L: ("ZT3List", "0"),
              B: ("combo box", "0"), "listbox": ("list box", "0")}

ATOMS = {0x80: "button", 0x81: "edit", 0x82: "static", 0x83: "list box", 0x85: "combo box"}
DIGITS = {"button": "0456", "static": "089", "edit": "9", "combo box": "0", "list box": "0",
          "ZT3List": "0", "msctls_progress32": "0"}
WS_POPUP, WS_CHILD, WS_CAPTION, WS_SYSMENU = 0x80000000, 0x40000000, 0x00C00000, 0x00080000
DS_SETFONT, DS_MODALFRAME, DS_CONTROL, BS_GROUPBOX = 0x40, 0x80, 0x400, 0x7


def sz_or_ord(data, pos):
    w = struct.unpack_from("<H", data, pos)[0]
    if w == 0xFFFF:
        return struct.unpack_from("<H", data, pos + 2)[0], pos + 4
    end = pos
    while struct.unpack_from("<H", data, end)[0]:
        end += 2
    return data[pos:end].decode("utf-16-le"), end + 2


def parse_dialog(data):
    if struct.unpack_from("<HH", data, 0) == (1, 0xFFFF):
        raise ValueError("extended template")
    style, _ex, count, x, y, cx, cy = struct.unpack_from("<IIHhhhh", data, 0)
    pos = 18
    menu, pos = sz_or_ord(data, pos)
    cls, pos = sz_or_ord(data, pos)
    title, pos = sz_or_ord(data, pos)
    font = None
    if style & DS_SETFONT:
        size = struct.unpack_from("<H", data, pos)[0]
        face, pos = sz_or_ord(data, pos + 2)
        font = (size, face)
    items = []
    for _ in range(count):
        pos = (pos + 3) & ~3
        istyle, _iex, ix, iy, icx, icy, ident = struct.unpack_from("<IIhhhhH", data, pos)
        pos += 18
        icls, pos = sz_or_ord(data, pos)
        text, pos = sz_or_ord(data, pos)
        extra = struct.unpack_from("<H", data, pos)[0]
        pos += 2 + extra
        items.append(dict(style=istyle, rect=(ix, iy, icx, icy), id=ident,
                          cls=ATOMS.get(icls, icls), text=text))
    return dict(style=style, size=(cx, cy), menu=menu, cls=cls, caption=title, font=font,
                items=items)


def text_matches(want, got):
    return got == want or (want.endswith("...") and got.startswith(want[:-3]))


class DialogTest(unittest.TestCase):
    res = None

    def dialogs(self):
        return {n: d for (t, n), d in self.res.items() if t == rr.RT_DIALOG}

    def test_exactly_the_listed_templates(self):
        self.assertEqual(sorted(map(str, self.dialogs())),
                         sorted(str(e[0]) for e in EXPECTED_DIALOGS))

    def test_every_template(self):
        found = self.dialogs()
        for ident, caption, w, h, classes, texts in EXPECTED_DIALOGS:
            with self.subTest(dialog=ident):
                d = parse_dialog(found[ident])
                self.assertEqual(d["caption"], caption)
                self.assertEqual(d["size"], (w, h))
                self.assertEqual(d["font"], (8, "MS Sans Serif"))
                self.assertEqual((d["menu"], d["cls"]), ("", ""))
                if ident in CHILD:
                    self.assertTrue(d["style"] & WS_CHILD)
                else:
                    want = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
                    self.assertEqual(d["style"] & want, want)
                counts = {}
                for i in d["items"]:
                    counts[i["cls"]] = counts.get(i["cls"], 0) + 1
                self.assertEqual(counts, dict(classes))
                shown = []
                for i in d["items"]:
                    t = i["text"]
                    if ident not in SYSTEM:
                        self.assertTrue(t and t[0] in DIGITS[i["cls"]],
                                        "item %d %r has no fitting kind digit" % (i["id"], t))
                        t = t[1:]
                    shown.append(t)
                pos = 0
                for want in texts:
                    while pos < len(shown) and not text_matches(want, shown[pos]):
                        pos += 1
                    self.assertLess(pos, len(shown), "text %r missing or out of order" % want)
                    pos += 1
                ids = [i["id"] for i in d["items"] if i["id"] != 0xFFFF]
                self.assertEqual(len(set(ids)), len(ids), "item numbers repeat")
                if ident not in SYSTEM:
                    self.assertTrue(all(0 < n < 0x8000 for n in ids))
                self.check_geometry(d)

    def check_geometry(self, d):
        w, h = d["size"]
        boxes = []
        for i in d["items"]:
            x, y, cx, cy = i["rect"]
            if i["cls"] == "combo box":
                cy = 12  # the rest is the drop-down list
            self.assertTrue(x >= 0 and y >= 0 and x + cx <= w and y + cy <= h,
                            "item %d %r outside the dialog" % (i["id"], i["text"]))
            group = i["cls"] == "button" and (i["style"] & 0xF) == BS_GROUPBOX
            if not group:
                boxes.append((x, y, x + cx, y + cy, i))
        for n, a in enumerate(boxes):
            for b in boxes[n + 1:]:
                overlap = a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]
                self.assertFalse(overlap, "items %d and %d overlap" % (a[4]["id"], b[4]["id"]))

    def test_stated_item_numbers(self):
        found = self.dialogs()
        for ident, items in STATED_ITEMS.items():
            d = parse_dialog(found[ident])
            by_id = {i["id"]: i for i in d["items"]}
            for item, (kind, text) in items.items():
                with self.subTest(dialog=ident, item=item):
                    self.assertIn(item, by_id, "item missing")
                    i = by_id[item]
                    cls, digit = KIND_CLASS[kind]
                    self.assertEqual(i["cls"], cls)
                    shown = i["text"]
                    if ident not in SYSTEM:
                        self.assertEqual(shown[:1], digit)
                        shown = shown[1:]
                    if text is not None:
                        self.assertTrue(text_matches(text, shown), "%r is not %r" % (shown, text))

    def test_preference_pages_number_their_items_above_the_host(self):
        # A page's items are merged into dialog 700: each needs its own number above the
        # host's items (1 Done, 3 the tabs).
        found = self.dialogs()
        for ident in range(701, 707):
            with self.subTest(dialog=ident):
                ids = [i["id"] for i in parse_dialog(found[ident])["items"]]
                self.assertEqual(len(ids), len(set(ids)))
                self.assertTrue(all(3 < n < 0x8000 for n in ids), ids)

    def test_templates_are_built_as_their_callers_open_them(self):
        # The dialog layer opens a template by number as a pop-up and reads the first
        # letter of each item as its kind; a common file dialog's hook takes a child.
        found = self.dialogs()
        for ident in sorted(PROMPTS) + sorted(CHILD):
            with self.subTest(dialog=ident):
                d = parse_dialog(found[ident])
                if ident in PROMPTS:
                    self.assertEqual(d["style"] & (WS_POPUP | WS_CHILD | DS_CONTROL), WS_POPUP)
                    self.assertEqual([i["text"] for i in d["items"]], ["8" + PROMPTS[ident]])
                    self.assertEqual([i["cls"] for i in d["items"]], ["static"])
                else:
                    self.assertEqual(d["style"] & (WS_POPUP | WS_CHILD | DS_CONTROL),
                                     WS_CHILD | DS_CONTROL)
                    self.assertTrue(all(i["text"][:1] not in "0456789" or not i["text"]
                                        for i in d["items"]))

    def test_code_page_1252_texts(self):
        d = parse_dialog(self.dialogs()[5022])
        self.assertIn("4\u00bb &Move \u00bb", [i["text"] for i in d["items"]])


if __name__ == "__main__":
    DialogTest.res = rr.resources(sys.argv.pop(1))
    unittest.main()
