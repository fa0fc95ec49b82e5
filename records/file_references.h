// File references: how a database file names another file so that it is found again after
// both were moved, opened through another drive letter or network path, or opened from a
// host. A reference is a class-3 multi-part value of tagged parts (see file_references.cpp);
// it is data read from a file, never trusted as a path: every name and path in it is
// checked before the system is asked about it.
#pragma once

#include <cstdint>

#include "container_values.h"
#include "file_paths.h"
#include "file_record.h"
#include "tb_types.h"

// The runtime document extension (".KPL"), read from the resource library at start-up;
// empty until then.
extern Str255 SolutionExtension;

// Windows paths are at most this long, the terminating zero included.
constexpr int kWindowsPathMax = 260;

// Results of the path conversions.
constexpr int16_t kPathFileNotFound = -43;
constexpr int16_t kPathNoSuchVolume = -120;

// The parts of a reference to spec made by the referring file into value (its parts are the
// caller's to dispose of); true when the name and the folder or zone parts were made.
Boolean MakeFileReference(FileRecord* record, const FileSpec& spec, ContainerValue* value);
// Makes and stores a reference shared by content; key (room for 8) names it, and the one it
// named before is released. False when nothing was stored (key unchanged).
Boolean StoreFileReference(FileRecord* record, const FileSpec& spec, unsigned char* key);
// Rewrites the reference under key in place (after the user located a moved file).
Boolean UpdateFileReference(FileRecord* record, const FileSpec& spec, const unsigned char* key);
Boolean RetainFileReference(FileRecord* record, const unsigned char* key);
Boolean ReleaseFileReference(FileRecord* record, const unsigned char* key);
// The file a stored reference names. False when key is empty or no description could be
// used; true with spec naming the file found, or (nothing found) the stored name in the
// referring file's folder. spec's referenceKey becomes key.
Boolean ResolveFileReference(FileRecord* record, int16_t definitionClass, const unsigned char* key,
                             FileSpec& spec, Boolean acceptNotFound, Boolean searchNetwork);
// The "NAME" ("MARI") part when it is one length-prefixed text; else the text after the
// last colon of "FPTH"; empty when neither.
void ReadReferenceName(StringPtr name, FileRecord* record, int16_t definitionClass,
                       const unsigned char* key);
void ReadReferencePriorName(StringPtr name, FileRecord* record, int16_t definitionClass,
                            const unsigned char* key);

// Takes SolutionExtension off a name ending in it, or puts it on a name with no extension,
// an extension of 4 or more characters, or a trailing full stop (removed first); false,
// name unchanged, for another extension of 1 to 3 characters.
Boolean ToggleSolutionExtension(StringPtr name);

// Colon paths. The full colon path of a local spec: volume label, folders, name (Macintosh
// set); false when the volume has no label or the path does not fit 255 characters.
Boolean MacFullPath(const FileSpec& spec, StringPtr path);
// The path of target relative to the folder of referring, in colon form: the bare name in
// the same folder, ":SUB:NAME" below it, one more leading colon per level up. False when
// the two are not on the same drive.
Boolean MakeRelativePath(const FileSpec& referring, const FileSpec& target, StringPtr path);
// 1 relative colon path, 0 absolute, 2 plain name.
int16_t ClassifyMacPath(const FileSpec& spec);
// Turns the colon path in spec's name (relative: from spec's folder) into a local spec:
// 0, kPathFileNotFound (also for a path that would climb above its drive's root, holds a
// component that is not a plain name, or reaches kWindowsPathMax) or kPathNoSuchVolume.
int16_t MacPathToFileSpec(FileSpec& spec);
// The spec of spec's short (8.3) path; false when the system cannot give it.
Boolean ShortPathSpec(FileSpec& spec);
// The network-universal form of spec's full path; false when there is none.
Boolean UniversalFileName(char* path, const FileSpec& spec);
// 1 removable or CD-ROM, 2 fixed or RAM disk, 3 remote (or a network path the system cannot
// tell), 0 otherwise.
int16_t DriveKind(const FileSpec& spec);
// The roots of every logical drive as zero-separated texts; the length they need (the
// buffer is left empty when they do not fit).
int32_t ListLogicalDrives(char* buffer, int32_t size);
// True when name is a plain file name: no folder separator, wildcard or drive, not "."
// or "..", and not empty.
Boolean IsPlainFileName(const char* name, int32_t length);
