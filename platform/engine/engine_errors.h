// Every result code of ZTENGINE, named in one place (0 = success).
#pragma once

enum {
  kEngNoErr = 0,
  kEngCancelled = 1,  // the user stopped the work through the program's progress table
  kEngDamaged = 2,    // a store file is damaged; Recover can salvage it
  kEngNotOurs = -1,  // not a store file, or damaged past recognition
  kEngEndOfFile = -39,
  kEngBadPosition = -40,  // a negative file position
  kEngTooManyFiles = -42,
  kEngNotFound = -43,
  kEngDuplicate = -48,  // create over an existing file
  kEngBadParam = -50,   // an argument of a file call or a number text out of range
  kEngBadRefNum = -51,  // no open file has that reference number
  kEngBusy = -54,       // open for writing elsewhere, or held by its own long work
  kEngWritePerm = -61,  // write to a store opened read-only
  kEngNoMemory = -108,
  kEngBadId = 3300,         // id not allocated, or not bound to a store
  kEngNoIds = 3301,         // every id is in use
  kEngBadArg = 3302,        // key or length out of range
  kEngBadPacked = 3303,     // packed subtree data is malformed
  kEngCopyIntoSelf = 3304,  // a record copied into itself or into a level below it
  kEngReadError = 10198,
  kEngWriteError = 10199,
  kEngDiskFull = 10200
};
