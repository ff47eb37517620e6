# Counters that the measuring scripts read; source it after lib.sh.

# Nanoseconds a process has run, all its threads: the scheduler's own
# count, exact, where user plus system time is sampled at the kernel's tick
# and a process that wakes in step with that tick is charged far off.
cpu_ns() {
  local total=0 ran _
  for f in /proc/"$1"/task/*/schedstat; do
    read -r ran _ <"$f"
    total=$((total + ran))
  done
  echo "$total"
}

# Times a process has gone to sleep of its own accord: its wakeups.
wakeups() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$1/status"; }

# The machine's busy and total counters, as the gauge reads them.
machine_counters() { awk '/^cpu / {print $2 + $3 + $4 + $7 + $8 + $9, $2 + $3 + $4 + $5 + $6 + $7 + $8 + $9}' /proc/stat; }
