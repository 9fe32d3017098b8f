#!/bin/sh
# The verdicts of scripts/judge-fuzz-run on the logs a libFuzzer run leaves:
# only a normal end with executions passes; a run that never happened must
# not read as one that found nothing.
#
#   judge-fuzz-run-test.sh JUDGE
set -u
judge=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0

# check WHAT STATUS LOG EXIT VERDICT: the run ended with STATUS and wrote LOG
# (printf format); the judge must exit EXIT and print VERDICT.
check() {
  printf "$3" >"$dir/log"
  verdict=$("$judge" "$2" "$dir/log")
  ended=$?
  if [ "$ended" != "$4" ] || [ "$verdict" != "$5" ]; then
    echo "FAIL: $1: exit $ended, '$verdict'; wanted exit $4, '$5'"
    failures=$((failures + 1))
  fi
}

# The end of a normal run, as printf format.
done_='INFO: Seed: 1\n#2\tINITED cov: 10 ft: 10 corp: 1/1b\nDone 1234 runs in 5 second(s)\nstat::number_of_executed_units: 1234\n'
check "normal end" 0 "$done_" 0 "1234 executions, nothing found"
check "missing binary" 127 "sh: 1: build/fuzz/fuzz/fuzz_x: not found\n" 1 \
  "FAILED: exit status 127: sh: 1: build/fuzz/fuzz/fuzz_x: not found"
check "unreadable corpus" 1 "INFO: Loaded 1 modules\nPermission denied: fuzz/corpus/x; exiting\n" 1 \
  "FAILED: exit status 1: Permission denied: fuzz/corpus/x; exiting"
check "option refused" 1 "ParseDictionaryFile: file does not exist or is empty\n" 1 \
  "FAILED: exit status 1: ParseDictionaryFile: file does not exist or is empty"
check "option ignored" 0 "WARNING: unrecognized flag '-max_total_tme=5'; use -help=1 to list all flags\n$done_" 1 \
  "FAILED: WARNING: unrecognized flag '-max_total_tme=5'; use -help=1 to list all flags"
check "killed before the end" 137 "#1024\tpulse  cov: 10 ft: 10 corp: 1/1b\n" 1 \
  "FAILED: exit status 137: #1024	pulse  cov: 10 ft: 10 corp: 1/1b"
check "normal end without executions" 0 "Done 0 runs in 1 second(s)\n" 1 "FAILED: no executions reported"
check "not a fuzzer" 0 "" 1 "FAILED: no executions reported"
check "crash" 1 "==7==ERROR: AddressSanitizer: heap-buffer-overflow\nTest unit written to ./crash-1\n" 1 \
  "CRASH after ? executions"
# Each sign of a crash alone, in a run that otherwise ended normally: the
# sanitizer's summary, its report (libFuzzer's own reports put a blank after
# the "==PID=="), the fuzzer's fatal signal, and the input it kept.
check "crash found by a run that ended" 0 "#9 pulse\nSUMMARY: UndefinedBehaviorSanitizer: x.cpp:1\n$done_" 1 \
  "CRASH after 1234 executions"
check "sanitizer report" 0 "$done_==7==ERROR: LeakSanitizer: detected memory leaks\n" 1 \
  "CRASH after 1234 executions"
check "deadly signal" 0 "==7== ERROR: libFuzzer: deadly signal\n$done_" 1 "CRASH after 1234 executions"
check "input kept" 0 "artifact_prefix='build/fuzz/crashes/x/'; Test unit written to build/fuzz/crashes/x/crash-1\n$done_" 1 \
  "CRASH after 1234 executions"

verdict=$("$judge" 0 "$dir/no-such-log")
ended=$?
if [ "$ended" != 1 ] || [ "$verdict" != "FAILED: no log $dir/no-such-log" ]; then
  echo "FAIL: missing log: exit $ended, '$verdict'"
  failures=$((failures + 1))
fi
"$judge" 0 >/dev/null 2>&1
[ $? = 2 ] || { echo "FAIL: a missing argument is not a usage error"; failures=$((failures + 1)); }

[ $failures -eq 0 ] && echo "every verdict as wanted"
[ $failures -eq 0 ]
