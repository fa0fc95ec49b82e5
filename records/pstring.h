// Length-prefixed (Str255) string building, searching and comparing.
// Every routine that writes a string keeps its result within 255 bytes of text: a
// result that would be longer is cut at 255 bytes (the routines marked "clamped").
// Positions are 1-based.
#pragma once

#include <cstdint>

#include "tb_types.h"

// Building.
void PStrCopy(ConstStr255Param source, StringPtr dest);
void PStrCopyMax(ConstStr255Param source, StringPtr dest, int32_t maximum);
// The first characters of source, at most maximum of them, with their own length byte.
void PStrCopyCut(ConstStr255Param source, StringPtr dest, int32_t maximum);
void PStrCopyIfFits(ConstStr255Param source, StringPtr dest, int32_t fieldSize);
void PStrCopyPlusZero(StringPtr dest, ConstStr255Param source);                     // clamped
void PStrAppend(StringPtr dest, ConstStr255Param source);                           // clamped
void PStrAppendChar(StringPtr s, unsigned char ch);                                 // clamped
void PStrAppendCharW(StringPtr s, uint16_t ch);                                     // clamped
void PStrAppendZero(StringPtr s);                                                   // clamped
void PStrConcat2(StringPtr dest, ConstStr255Param first, ConstStr255Param second);  // clamped
void PStrConcat3(StringPtr dest, ConstStr255Param first, ConstStr255Param second,
                 ConstStr255Param third);  // clamped
void PStrConcat4(StringPtr dest, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3,
                 ConstStr255Param p4);  // clamped
void PStrConcat5(StringPtr dest, ConstStr255Param p1, ConstStr255Param p2, ConstStr255Param p3,
                 ConstStr255Param p4, ConstStr255Param p5);                  // clamped
void PStrInsert(ConstStr255Param source, StringPtr dest, int32_t position);  // clamped
void PStrInsertChar(unsigned char ch, StringPtr s, int32_t position);        // clamped
void PStrInsertCharW(uint16_t ch, StringPtr s, int32_t position);            // clamped
void PStrDelete(StringPtr s, int32_t position, int32_t count);
void PStrTrimTrailingSpaces(StringPtr s);
void FoldNameForCompare(StringPtr s);
void CStrToPStrMax(const char* source, int32_t maximum, StringPtr dest);  // clamped
void GetStrListItem(StringPtr dest, int16_t listId, int16_t index);

// Searching and comparing.
int32_t PStrPosChar(ConstStr255Param s, unsigned char ch);
int32_t PStrPosDoubleChar(ConstStr255Param s, unsigned char ch);
int32_t BytePos(const void* buffer, int32_t count, unsigned char ch);
Boolean KeyIsGreater(ConstStr255Param a, ConstStr255Param b);
Boolean EqualBytes(const void* a, const void* b, int32_t count);
uint32_t SumBytes(const void* buffer, int32_t count);
// globalMemory: a global memory block (sys_global_memory.h); 0 when it cannot be locked.
// A count past the block's end sums to the end.
uint32_t SumGlobalBytes(void* globalMemory, int32_t count);
Boolean HasHighBitChars(Handle handle, int32_t count);
