#!/bin/sh
# A stand-in for ssh, for the tests of the recipes that run over ssh: it takes ssh's arguments
# (options, the host, "--", the remote command) and runs the remote command with the local
# shell, as the remote login shell would, so that the quoting is tested without a network.
while [ $# -gt 0 ]; do
  case "$1" in
    -b|-c|-E|-F|-i|-J|-l|-o|-p|-S|-w) shift 2 ;;
    -*) shift ;;
    *) break ;;
  esac
done
shift  # the host
[ "${1-}" = "--" ] && shift
# sshd gives the remote command the login shell in SHELL, and parallel's remote wrapper runs
# the job with it; a caller without SHELL in its environment (a CI runner) must not lose it.
SHELL=$(getent passwd "$(id -un)" | cut -d: -f7)
export SHELL=${SHELL:-/bin/sh}
exec sh -c "$*"
