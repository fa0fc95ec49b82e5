// Clock routines: ticks of 1/60 second, and local date and time in seconds since
// midnight, 1 January 1904.
#pragma once

#include "tb_api.h"
#include "tb_types.h"

struct DateTimeRec {
  int16_t year, month, day, hour, minute, second;
  int16_t dayOfWeek;  // 1 Sunday .. 7 Saturday
};
static_assert(sizeof(DateTimeRec) == 14, "seven 16-bit words");

TB_BEGIN_C
// 32 bits, wrapping; derived from a 64-bit millisecond clock, so it never jumps.
// Compare with unsigned differences: uint32_t(TickCount() - start) > n.
uint32_t TickCount(void);
void GetDateTime(uint32_t* seconds);
void GetTime(DateTimeRec* date);
void SecondsToDate(uint32_t seconds, DateTimeRec* date);
void DateToSeconds(const DateTimeRec* date, uint32_t* seconds);
uint32_t GetDblTime(void);  // longest interval of a double click, in ticks
TB_END_C
