// No pop-up to track in the native build: nothing is chosen.
#include "tb_menu_data.h"
#include "tb_ports.h"

TB_BEGIN_C
void DrawMenuCheckMark(void*, const Rect*, uint32_t) {}
Boolean MenuHandleMeasureItem(void*) { return false; }
Boolean MenuHandleDrawItem(void*) { return false; }
uint32_t ML_PopUpMenuSelect(MenuHandle, int16_t, int16_t, void*, void*, int16_t, int32_t, uint16_t) {
  return 0;
}
TB_END_C

// Nor pictures to measure or draw.
TB_BEGIN_C
Boolean MeasureItemBitmap(void*, void*) { return false; }
Boolean DrawItemBitmap(void*, void*) { return false; }
void* PatternToBitmap(const Pattern) { return nullptr; }
TB_END_C
