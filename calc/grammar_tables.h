// The precedence tables of the formula parser: a token is reduced against the stack while
// its incoming precedence is at most the stack precedence of the top entry.
#pragma once

#include <cstdint>

char IncomingPrecedence(uint8_t code);
char StackPrecedence(uint8_t code);
// True for Average, Count, Extend, GetRepetition, Last, Max, Min, NPV, StDev, StDevP and Sum,
// whose argument is a field alone when they are called with one argument.
bool TakesFieldAlone(uint8_t code);
