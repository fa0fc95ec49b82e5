// Finding hosts: discovery runs by broadcast or to chosen targets, the zone and node
// lists, the Specify Host zone and status queries.
#pragma once

#include <cstdint>
#include <vector>

#include "network_entries.h"

struct DiscoveredNode {
  AddrBlock address;
  char name[33];
};

// One discovery run: to 255.255.255.255 when targets is empty and broadcast is set, else
// to each target (addresses in network order). Nodes in order of arrival.
std::vector<DiscoveredNode> RunDiscovery(bool broadcast, const std::vector<uint32_t>& targets,
                                         IdleProc idle, uint32_t user);
// Without this node, sorted by name (case-insensitive, stable), and without a node whose
// address equals one placed before it; as a node list block (null when out of memory).
void* BuildNodeList(std::vector<DiscoveredNode> nodes, const AddrBlock& self);
// The node list of a zone name (NS_GetNodeList without its guard).
void* NodeListOfZone(uint8_t* zoneName, IdleProc idle, uint32_t user);
// A host name or dotted address as targets (none when it cannot be resolved).
std::vector<uint32_t> ResolveTargets(const char* text, IdleProc idle, uint32_t user);
