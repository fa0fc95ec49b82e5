// The resource library's only code: the module entry and the list class registration.
#include <windows.h>

static HINSTANCE g_instance;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  g_instance = instance;  // for every reason: the list class is registered with it
  return TRUE;
}

// Registers the program's list control class; returns the class atom, 0 on failure
// (a second registration fails, the class already existing for this instance).
extern "C" WORD WINAPI RegisterListClass(WNDPROC listProc) {
  WNDCLASSA wc{};
  wc.style = CS_GLOBALCLASS | CS_OWNDC | CS_DBLCLKS;
  wc.lpfnWndProc = listProc;
  wc.hInstance = g_instance;
  wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  wc.hCursor = nullptr;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = "ZT3List";
  return RegisterClassA(&wc);
}

// The export table, written out so that it carries the name "ZT_KPL" exactly (the
// linker's own table would say "ZT_KPL.dll") and the one export under its decorated
// name "_RegisterListClass@4". With an .edata section present the linker adds none.
asm(R"(
  .section .edata, "dr"
  .long 0, 0                 # flags, time stamp
  .short 0, 0                # version
  .rva ztrsrc_export_name
  .long 1                    # ordinal base
  .long 1, 1                 # functions, names
  .rva ztrsrc_functions, ztrsrc_names, ztrsrc_ordinals
ztrsrc_functions: .rva _RegisterListClass@4
ztrsrc_names:     .rva ztrsrc_name_1
ztrsrc_ordinals:  .short 0
ztrsrc_export_name: .asciz "ZT_KPL"
ztrsrc_name_1:      .asciz "_RegisterListClass@4"
  .text
)");
