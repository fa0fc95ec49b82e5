// The list control's window procedure, which the dialog manager registers for the class
// "ZT3List" through the resource library at start-up.
#pragma once

#include <windows.h>

#include "list_control.h"

LRESULT CALLBACK ListWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The list installed on a dialog item's window, or the list that fills the window; nil
// for none.
ListHandle ListOfItemWindow(HWND window);
// The list's window lies in the value-list pop-up window (class "ZTDB3POPUPLIST").
bool ListInValueListPopup(HWND window);
