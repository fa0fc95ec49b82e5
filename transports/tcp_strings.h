// The library's string table: the numbers and texts of ZTTCP32.rc's STRINGTABLE, which
// includes this file, and the texts the core writes (one table for both).
#pragma once

// Each number must stay unique, since a string table cannot hold two entries under one number;
// gaps such as 3 to 6 are simply not defined here.
#define TCP_STR_UNKNOWN 1
#define TCP_TEXT_UNKNOWN "Unknown"
#define TCP_STR_UNEXPECTED 2
#define TCP_TEXT_UNEXPECTED "of an unexpected TCP/IP error"
#define TCP_STR_NOT_INITIALIZED 7
#define TCP_TEXT_NOT_INITIALIZED "WSOCK32.DLL could not be initialized"
#define TCP_STR_VERSION 8
#define TCP_TEXT_VERSION "this WSOCK32.DLL version is not supported"
#define TCP_STR_NOT_SET_UP 9
// A reason is a fragment without a capital or full stop because an error code follows it: the
// loopback test expects this text and then " (-10)".
#define TCP_TEXT_NOT_SET_UP "the TCP/IP protocol is not set up correctly in the Network Control Panel"
#define TCP_STR_MEMORY 18
#define TCP_TEXT_MEMORY "of a memory allocation error"
#define TCP_STR_RESOURCES 19
#define TCP_TEXT_RESOURCES "some required resources could not be loaded"
#define TCP_STR_HOSTS_VALUE 23
// The name of a stored setting under the settings key, not a message, so rewording it would leave
// a value saved under the old name unread.
#define TCP_TEXT_HOSTS_VALUE "Location Of Hosts File"
#define TCP_STR_HOSTS_DEFAULT 24
#define TCP_TEXT_HOSTS_DEFAULT "SYSTEM/ZTHosts.TXT"
#define TCP_STR_PREFERRED_VALUE 25
#define TCP_TEXT_PREFERRED_VALUE "Preferred IP Address"
#define TCP_STR_SETTINGS_KEY 26
#define TCP_TEXT_SETTINGS_KEY "Software\\Halvard Corp.\\Tessory Dex\\3.0 TCP"
#define TCP_STR_LOCAL_HOSTS 30
#define TCP_TEXT_LOCAL_HOSTS "Local Hosts"
#define TCP_STR_SPECIFY_HOST 31
#define TCP_TEXT_SPECIFY_HOST "Specify Host..."
#define TCP_STR_ENTER_HOST 32
#define TCP_TEXT_ENTER_HOST "&Enter a host name or IP address:"
#define TCP_STR_PERMANENT 33
#define TCP_TEXT_PERMANENT "&Permanently add entry to Hosts list"
#define TCP_STR_APPEND_FAILED 35
// Takes exactly one string for its %s. The lower-case texts numbered 36 to 43 read on from its
// colon.
#define TCP_TEXT_APPEND_FAILED "Unable to permanently add entry to Hosts: %s"
#define TCP_STR_TOO_MANY_HOSTS 36
#define TCP_TEXT_TOO_MANY_HOSTS "file has too many entries."
#define TCP_STR_READ_ONLY 37
#define TCP_TEXT_READ_ONLY "file is read-only or couldn't be opened."
#define TCP_STR_TOO_MANY_FILES 38
#define TCP_TEXT_TOO_MANY_FILES "too many files open."
#define TCP_STR_NO_MEMORY 39
#define TCP_TEXT_NO_MEMORY "not enough memory."
#define TCP_STR_NOT_FOUND 40
#define TCP_TEXT_NOT_FOUND "file not found."
#define TCP_STR_DISK_FULL 41
#define TCP_TEXT_DISK_FULL "out of disk space."
#define TCP_STR_BAD_PATH 42
#define TCP_TEXT_BAD_PATH "invalid file name or path."
#define TCP_STR_OPEN_ERROR 43
// Takes one int for its %d, unlike the other texts around it, so it has to be formatted before it
// is shown.
#define TCP_TEXT_OPEN_ERROR "unexpected error opening file (%d)."
#define TCP_STR_VERSION_TEXT 45
// The loopback test expects this exact text and the number 22, which is its length, from
// NS_NetworkVersion.
#define TCP_TEXT_VERSION_TEXT "WinSock32 TCP/IP 3.0v3"
// The text ends in a line break so that the first host appended to a new file starts on a line of
// its own.
#define TCP_STR_HOSTS_COMMENT 50
// One literal: the resource compiler does not join adjacent ones.
// clang-format off
#define TCP_TEXT_HOSTS_COMMENT "; This file is created and used by Tessory Dex for TCP/IP access.\n; It should contain one IP address or host name per line.\n; Lines starting with a semicolon are ignored.\n"
// clang-format on

// The Specify Host dialog and its items.
#define TCP_DIALOG_SPECIFY_HOST 101
#define TCP_ITEM_PERMANENT 1000
#define TCP_ITEM_HOST 1001
#define TCP_ITEM_LABEL 1002
