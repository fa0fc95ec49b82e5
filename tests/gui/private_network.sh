#!/bin/bash
# Holds a private network of two nodes open, so that two copies of the program can host and
# join without any traffic reaching the machine's own interfaces:
#   private_network.sh        prints "host PID" and "guest PID", then holds the network
#                             until its standard input ends
# A user and network namespace of its own (unshare -rn) holds two child network namespaces,
# each with a host name of its own, joined by a veth pair: 10.200.0.1 (tessory-host) and
# 10.200.0.2 (tessory-guest). "nsenter --preserve-credentials -U -n -u -t PID" runs a process
# in a node. The caller stays in the machine's namespaces, and so does its X server: a
# display's abstract socket is per network namespace, so an X server started in here would
# pick a display number whose path another server on the machine may hold. Exit code 77 when
# the kernel refuses user namespaces.
set -u
if [ "${TESSORY_PRIVATE_NETWORK:-}" != "1" ]; then
  if ! reason=$(unshare -rn true 2>&1); then
    echo "skipped: this kernel refuses a user and network namespace (unshare -rn: $reason)"
    exit 77
  fi
  export TESSORY_PRIVATE_NETWORK=1
  exec unshare -rn -- "$0" "$@"
fi

keepers=()
finish() {
  for pid in "${keepers[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
}
trap finish EXIT

# A node: a network and host-name namespace held open by a sleeping process; $1 its host
# name, $2 its address, $3 its end of the pair. Sets node_pid.
node() {
  unshare -nu -- sleep 100000 &
  node_pid=$!
  keepers+=("$node_pid")
  for _ in $(seq 50); do  # until unshare has made the namespace
    [ "$(readlink /proc/$node_pid/ns/net)" != "$(readlink /proc/self/ns/net)" ] && break
    sleep 0.1
  done
  nsenter -t "$node_pid" -u hostname "$1" || return 1
  nsenter -t "$node_pid" -n ip link set lo up || return 1
  # Each end is made in the outer namespace and moved into its node.
  ip link set "$3" netns "$node_pid" || return 1
  nsenter -t "$node_pid" -n sh -e -c "
    ip addr add $2/24 dev $3
    ip link set $3 up
    # The discovery broadcast (255.255.255.255) needs a route; the pair is the only way out.
    ip route add default dev $3" || return 1
}

ip link add nethost type veth peer name netguest || exit 1
node tessory-host 10.200.0.1 nethost || { echo "private_network: host node not made"; exit 1; }
echo "host $node_pid"
node tessory-guest 10.200.0.2 netguest || { echo "private_network: guest node not made"; exit 1; }
echo "guest $node_pid"
cat >/dev/null  # until the caller is done
