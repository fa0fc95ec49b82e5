#include "grammar_tables.h"

// Indexed by token code: the opcodes of the byte code and the parser-only codes 11..16.
// Letters compare by their character codes ("-" is below "A").
static const char kIncomingPrecedence[129] =
    "KKLLO------QFPE-CJJJJJJHGOGNKPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP"
    "PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP";
static const char kStackPrecedence[129] =
    "KKLLM------D-B-A-JJJJJJHGIGNKPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP"
    "PPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPPP";
// "Y" for the functions whose single argument is a field alone.
static const char kFieldArgumentTable[129] =
    "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnYnnnYnnnnnnnnnYnYnnnnnnYnnnnnnYnn"
    "YnnnnYnnnnnnnnnnnnnnnnnnYYnYnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn";

char IncomingPrecedence(uint8_t code) { return code < 128 ? kIncomingPrecedence[code] : '-'; }
char StackPrecedence(uint8_t code) { return code < 128 ? kStackPrecedence[code] : '-'; }
bool TakesFieldAlone(uint8_t code) { return code < 128 && kFieldArgumentTable[code] == 'Y'; }
