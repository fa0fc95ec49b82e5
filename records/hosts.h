// Hosts as a guest finds them: this machine's host block, the shared files it announces,
// the sessions to hosts (one per host, shared by every file opened from it) and the lists
// of hosts and of the files they offer.
#pragma once

#include <cstdint>

#include "file_paths.h"
#include "file_record.h"
#include "network_entries.h"
#include "tb_types.h"

// This machine's zone as the transport names it: length-prefixed text (at most 32) and the
// address type in the last byte. "*" with type 0 until the network starts.
extern ZoneEntry LocalHostBlock;
// An address of type 0: a remote spec with it has no known host yet.
extern const AddrBlock NoHostAddress;

constexpr int kSharedNameMax = 31;
constexpr int kMaxAnnouncedFiles = 50;
constexpr int kStatusEntrySize = 36;  // length-prefixed name (32 bytes), 32-bit flags
constexpr int kSharedFilesStatusSize = 2 + kMaxAnnouncedFiles * kStatusEntrySize;  // 1802
constexpr int16_t kSharedFilesKind = 512;
constexpr int16_t kAdministeredHostKind = 768;

// The status block last built by AnnounceSharedFiles and its length (0 when nothing is
// shared).
extern uint8_t SharedFilesStatus[kSharedFilesStatusSize];
extern int16_t SharedFilesStatusLength;

// Rebuilds the status from the shared files open locally (at most 50, names cut to 31, in
// international order) and hands it to the transport; a failure to announce a non-empty
// block is fatal.
void AnnounceSharedFiles();

// The session to the host at hostAddress: the one a file opened from it already uses, else
// a new one (the guest introduced). 0 for an address of type 0; on failure 0 with the last
// error -1068 (refused) or -1071 (not reached).
void HostSessionFor(const AddrBlock& hostAddress, uint16_t* session);
void OpenHostSession(const AddrBlock& hostAddress, uint16_t* session);
// Closes session unless an open file other than record still uses it.
void ReleaseHostSession(const FileRecord* record, uint16_t session);
// At shutdown: takes every file off OpenFileList, each session closed with its last file.
void CloseAllHostSessions();

// A host list as the transport makes it (16-bit count, 76-byte entries), with the status of
// each kept host and the number of its files kept filled in here.
constexpr int kHostEntrySize = 76;
constexpr int kHostStatusOffset = 70;
constexpr int kHostFileCountOffset = 74;
int16_t HostCount(const void* list);
uint8_t* HostEntry(void* list, int16_t index);
uint8_t* HostStatus(const uint8_t* entry);
int16_t HostFileCount(const uint8_t* entry);

// The hosts of zone that offer a file (or administration); the transport may rewrite zone.
void* GetHostList(StringPtr zone, Boolean hideSpecial);
// Asks every host for its status; drops hosts without one or without files (unless they
// offer administration), and files not offered or (with hideSpecial) special names.
void FilterHostList(void* list, Boolean hideSpecial);
void DisposeHostList(void* list);

// What FindFileOnHosts chose: nothing, a hosted file, a host to administer.
enum HostChoice : uint8_t { kChoseNothing = 0, kChoseHostedFile = 2, kChoseHostToAdminister = 3 };
// Rows from 0: each host's row, then its files'. row >= 0 chooses that row; row < 0 the
// first file named as spec (cut to 31). A file fills spec's name, host name and address.
HostChoice FindFileOnHosts(int16_t row, void* list, FileSpec& spec, Boolean allowAdministration);
// Looks for spec's file on the host its address names; false for an address of type 0.
Boolean LocateOnKnownHost(FileSpec& spec, Boolean hideSpecial);
