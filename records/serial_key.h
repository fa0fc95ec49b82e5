// SerialKey: a one-component key {L, L-1, counter bytes}, L = 2..9, whose first counter
// byte also tells the length, so that byte order of keys equals numeric order.
#pragma once

#include <cstdint>

#include "file_numbers.h"
#include "tb_types.h"

typedef unsigned char SerialKey[10];

constexpr int kSerialKeyMinLength = 2;
constexpr int kSerialKeyMaxLength = 9;
constexpr uint64_t kSerialKeyMaxValue = (uint64_t(1) << 57) - 1;

// Lower bound of the first counter byte for a key of total length L (2..9).
uint8_t SerialKeyBound(int length);
// Computes the bound table (part of engine start).
void InitSerialKeyBounds();

void IncrementSerialKey(unsigned char* key);
// Reads, increments and writes back the counter of the level fileNumber stands in.
// False (key empty) when the stored counter is damaged and cannot be a serial key.
Boolean NextSerialKey(FileNumber fileNumber, unsigned char* key);
void TrimSerialKey(unsigned char* key);
Boolean IsValidSerialKey(const unsigned char* key);

// Value <-> key. Values above kSerialKeyMaxValue give the largest key.
void SerialKeyFromValue(uint64_t value, unsigned char* key);
// The value of a valid key; 0 for an invalid one.
uint64_t SerialKeyValue(const unsigned char* key);
