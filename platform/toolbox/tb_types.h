// Basic types of the toolbox layer, shared by every module of the program.
// Sizes are fixed: the same in the Windows build and the native -m32 build.
#pragma once

#include <cstdint>

typedef uint8_t Boolean;  // 0 false, non-zero true
typedef uint8_t Byte;
typedef int8_t SignedByte;
typedef int16_t OSErr;
typedef int32_t Size;
typedef char* Ptr;
typedef Ptr* Handle;       // relocatable block: pointer to its master pointer
typedef int32_t Fixed;     // 16.16
typedef uint32_t ResType;  // four-character code, first character in the high byte
typedef uint32_t OSType;

typedef unsigned char Str255[256];  // length byte, then up to 255 bytes (Macintosh set)
typedef unsigned char Str63[64];
typedef unsigned char Str31[32];
typedef unsigned char Str15[16];
typedef unsigned char* StringPtr;
typedef const unsigned char* ConstStringPtr;
typedef const unsigned char* ConstStr255Param;

// In memory a rectangle is left, top, right, bottom and a point horizontal, vertical.
struct Rect {
  int16_t left, top, right, bottom;
};
struct Point {
  int16_t h, v;
};

static_assert(sizeof(Rect) == 8 && sizeof(Point) == 4, "toolbox geometry sizes");
static_assert(sizeof(void*) == 4, "Tessory is a 32-bit program: build with -m32 or mingw i686");

constexpr ResType MakeResType(char a, char b, char c, char d) {
  return (uint32_t(uint8_t(a)) << 24) | (uint32_t(uint8_t(b)) << 16) | (uint32_t(uint8_t(c)) << 8) |
         uint32_t(uint8_t(d));
}

constexpr OSErr noErr = 0;
constexpr OSErr memFullErr = -108;

constexpr OSErr memLockedErr = -117;  // a locked block cannot grow in place
constexpr OSErr nilHandleErr = -109;
constexpr OSErr resNotFound = -192;
constexpr OSErr paramErr = -50;
constexpr OSErr fnfErr = -43;

typedef StringPtr* StringHandle;
