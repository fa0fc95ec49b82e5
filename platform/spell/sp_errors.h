// The engine's result codes. The front-end shows code n as its string 5200 + n, so the
// numbers are the interface; 0 is success everywhere.
#pragma once

constexpr int kSpellOk = 0;
constexpr int kSpellInternalError = 1;
constexpr int kSpellUserDictionaryInUse = 2;
constexpr int kSpellUserDictionaryFull = 3;
constexpr int kSpellCannotWrite = 4;
constexpr int kSpellWordNotFound = 5;  // also: the file to open does not exist
constexpr int kSpellFileNotFound = 5;
constexpr int kSpellInvalidMainDictionary = 11;
constexpr int kSpellInvalidUserDictionary = 12;
constexpr int kSpellUserDictionaryTooBig = 13;
constexpr int kSpellUserDictionaryReadOnly = 14;
constexpr int kSpellWordTooLong = 24;
constexpr int kSpellIllegalCharacters = 25;
constexpr int kSpellMultipleWords = 26;
// GetFirstAlternate/GetNextAlternate: a suggestion was delivered.
constexpr int kSpellAlternateDelivered = 15;
// Longest word the engine stores or delivers (without its NUL).
constexpr int kSpellMaxWord = 63;
